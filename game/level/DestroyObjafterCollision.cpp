/*
 * Removes an object a set delay after the car first hits it.
 */
#include "game/level/DestroyObjafterCollision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collision.h"

namespace stunts {

SKY_REGISTER(DestroyObjafterCollision) {
    t.field("destroyAfter", &DestroyObjafterCollision::destroyAfter);
    t.field("isTriggered", &DestroyObjafterCollision::isTriggered);
}

void DestroyObjafterCollision::onCollisionEnter(const sky::Collision& c) {
    if (isTriggered) return;
    sky::GameObject* other = c.gameObject();
    sky::GameObject* root = other ? other->root() : nullptr;
    // The tag is checked on the root, so a hit by any part of the car counts. Other contacts leave
    // the flag unset, and the object keeps waiting.
    if (!root || !root->compareTag("Car")) return;
    sky::destroy(gameObject(), destroyAfter);
    isTriggered = true;
}

}  // namespace stunts
