/*
 * Goes through the colliders under this object once at the start, and either removes each one's
 * object or makes it a DelayedMoveBox.
 */
#include "game/props/RandomLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/props/DelayedMoveBox.h"

namespace stunts {

SKY_REGISTER(RandomLevel) {}

void RandomLevel::start() {
    for (sky::Collider* c : gameObject().getComponentsInChildren<sky::Collider>()) {
        sky::GameObject& block = c->gameObject();
        // The draw leaves out its upper bound, so 5 is one of nine values.
        if (sky::Random::range(1, 10) == 5) sky::destroy(block);
        else block.addComponent<DelayedMoveBox>();
    }
}

}  // namespace stunts
