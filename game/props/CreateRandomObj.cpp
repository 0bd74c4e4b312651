/*
 * Spawns copies on a repeating timer that start() sets going, each at a random point in the box
 * that two corners span.
 */
#include "game/props/CreateRandomObj.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace stunts {

SKY_REGISTER(CreateRandomObj) {
    t.field("pos_", &CreateRandomObj::pos_);
    t.field("Obj_", &CreateRandomObj::Obj_);
    t.field("delay_", &CreateRandomObj::delay_);
    t.method("InstantiateObj", &CreateRandomObj::InstantiateObj);
}

// The timer finds its method by this string, so it must stay equal to the name registered above.
void CreateRandomObj::start() { invokeRepeating("InstantiateObj", kFirstDelay, delay_); }

void CreateRandomObj::InstantiateObj() {
    const sky::GameObject* original = Obj_.get();
    if (!original || pos_.size() < 2) {
        sky::Log::error(describe() + ": nothing to copy or no spawn box; no copy made");
        return;
    }
    // The corners may be given in either order on each axis: 5 and -2 still draw from -2 to 5.
    auto between = [](float a, float b) { return sky::Random::range(std::min(a, b), std::max(a, b)); };
    const glm::vec3 a = pos_[0], b = pos_[1];
    glm::vec3 at{between(a.x, b.x), between(a.y, b.y), between(a.z, b.z)};
    // The copy takes the spawner's rotation, not the original's, and is switched on even when the
    // original is kept inactive as a template.
    if (sky::GameObject* copy = sky::instantiate(*original, at, transform().rotation())) copy->setActive(true);
}

}  // namespace stunts
