/*
 * Climbs from the object that touched the surface to its root and, when that root is tagged "Car",
 * freezes Z movement on the root's rigidbody.
 */
#include "game/frontend/CarSelectionRamp.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace stunts {

SKY_REGISTER(CarSelectionRamp) {}

void CarSelectionRamp::onCollisionEnter(const sky::Collision& collision) {
    sky::GameObject* other = collision.gameObject();
    if (!other) return;
    sky::GameObject* root = other->root();
    // The tag is read on the root, so contact through a child part still counts as the car.
    if (!root->compareTag("Car")) return;
    if (auto* body = root->getComponent<sky::Rigidbody>())
        body->setConstraints(sky::RigidbodyConstraints::FreezePositionZ);
}

}  // namespace stunts
