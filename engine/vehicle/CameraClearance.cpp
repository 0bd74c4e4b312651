/*
 * Limits how far along the line from pivot to wanted position the camera sits; reach_ carries that
 * distance from call to call, so each camera needs its own instance.
 */
#include "engine/vehicle/CameraClearance.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"

namespace sky {

glm::vec3 CameraClearance::place(const glm::vec3& pivot, const glm::vec3& wanted, const Rigidbody* followed, float dt,
                                 float radius, float minDistance, float easeOutRate) {
    glm::vec3 toCamera = wanted - pivot;
    float full = glm::length(toCamera);
    if (!(full > 1e-4f)) {
        reach_ = full;
        placed_ = true;
        return wanted;
    }
    float clear = full;
    if (radius > 0) {
        QueryOptions only;
        only.hitTriggers = false;
        only.hitBodies = false;
        only.ignoreBody = followed;
        RaycastHit hit;
        // With full 6, minDistance 1.2 and a hit at 0.5, clear becomes 1.2; the inner min keeps
        // the clamp's bounds in order when full is shorter than minDistance.
        if (Physics::sphereCast(pivot, radius, toCamera, full, hit, only))
            clear = std::clamp(hit.distance, std::min(minDistance, full), full);
    }
    if (!placed_ || clear < reach_) reach_ = clear;
    else reach_ += (clear - reach_) * (1.0f - std::exp(-easeOutRate * dt));
    reach_ = std::min(reach_, full);
    placed_ = true;
    return pivot + toCamera * (reach_ / full);
}

}  // namespace sky
