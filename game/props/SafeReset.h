#pragma once
// Whether a car can be put down at a point: solid ground that stands still under it (not
// a moving part, not a block that will drop), out of every moving hazard's reach, and
// no wall just ahead of it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace sky {
class Rigidbody;
}

namespace stunts {

struct SafeReset {
    static constexpr float kGroundBelow = 5.0f;  // metres under the point to find the ground
    static constexpr float kWallAhead = 8.0f;    // metres ahead that must be open
    static constexpr float kCarRadius = 3.0f;    // kept from a hazard's reach

    // True when clear; otherwise false with the reason in `why` ("a moving part under it").
    // `car` is left out of the checks (it may still be where it was).
    static bool isClear(const glm::vec3& point, const glm::quat& facing, const sky::Rigidbody* car, std::string* why = nullptr);
    // `point` when clear; else the first clear point found stepping back along the road
    // (against `facing`, 4 m a step, up to 30 m); `point` itself when none is (a log line).
    static glm::vec3 clearBehind(const glm::vec3& point, const glm::quat& facing, const sky::Rigidbody* car);
};

}  // namespace stunts
