/*
 * Climbs to the root because the entering collider may sit on any part of the car.
 */
#include "game/level/TriggerCar.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace stunts {

sky::GameObject* carRootOf(sky::Collider& entered) {
    sky::GameObject* root = entered.gameObject().root();
    return root && root->compareTag("Car") ? root : nullptr;
}

}  // namespace stunts
