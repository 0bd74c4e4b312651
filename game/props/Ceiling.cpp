/*
 * Casts one ray along world up and writes the hit distance, or the full reach on a miss, into the
 * local y scale, leaving x and z alone.
 */
#include "game/props/Ceiling.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace stunts {

float stretchToCeiling(sky::Transform& t, float reach) {
    float height = reach;
    sky::RaycastHit hit;
    if (sky::Physics::raycast(t.position(), glm::vec3(0, 1, 0), reach, hit)) {
        height = hit.distance;
        sky::Log::debug("ceiling at " + std::to_string(hit.distance));
    }
    glm::vec3 s = t.localScale();
    s.y = height;
    t.setLocalScale(s);
    return height;
}

}  // namespace stunts
