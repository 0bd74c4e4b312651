#pragma once
// Keeps a following camera out of walls and the road: when level geometry comes between
// the point the camera looks at and where it wants to be, the camera pulls in at once
// (a sphere cast, so its near plane stays clear too); once the view is clear it eases
// back out, so it neither sits inside a wall nor pumps in and out.
#include <glm/glm.hpp>

namespace sky {

class Rigidbody;

class CameraClearance {
public:
    // The camera position for `wanted`, seen from `pivot`. `followed` (the car's body)
    // and anything on a rigid body never pull the camera in, only the level's geometry.
    glm::vec3 place(const glm::vec3& pivot, const glm::vec3& wanted, const Rigidbody* followed, float dt,
                    float radius, float minDistance, float easeOutRate);
    void reset() { placed_ = false; }
    float reach() const { return reach_; }  // distance from the pivot after any pull-in

private:
    float reach_ = 0;
    bool placed_ = false;
};

}  // namespace sky
