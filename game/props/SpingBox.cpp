/*
 * Pushes the body on the root of whatever enters, so a hit by a child collider such as a wheel
 * still moves the whole object; roots without a body are ignored.
 */
#include "game/props/SpingBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace stunts {

SKY_REGISTER(SpingBox) { t.field("thrust", &SpingBox::thrust); }

void SpingBox::onTriggerEnter(sky::Collider& other) {
    sky::GameObject* root = other.gameObject().root();
    if (sky::Rigidbody* rb = root ? root->getComponent<sky::Rigidbody>() : nullptr)
        rb->addForce(-transform().forward() * thrust);
}

}  // namespace stunts
