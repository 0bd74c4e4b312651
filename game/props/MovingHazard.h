#pragma once
// What the moving hazards share: the part that moves (a kinematic body, so it pushes the
// car instead of passing through it), where that part will be a few seconds from now (the
// autopilot times its run through a hammer or a barrier with it), and the space it can
// ever sweep (a reset point inside it is not safe).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace sky {
class Transform;
}

namespace stunts {

class MovingHazard : public sky::Component {
    SKY_TYPE(MovingHazard, sky::Component)

public:
    // Whether it moves at all now (a loose block lying still is no hazard to time).
    virtual bool moving() const { return true; }
    // The transform that moves; its colliders (and those of its children) are the hazard.
    virtual sky::Transform* movingPart() const;
    // The moving part's local pose `seconds` from now, if nothing disturbs it.
    virtual glm::vec3 localPositionIn(float seconds) const;
    virtual glm::quat localRotationIn(float seconds) const;
    // Metres the moving part can travel from where it is now (a sliding wall's stroke).
    virtual float travel() const { return 0.0f; }

    // Whether a sphere at `center` would touch a solid collider of the moving part
    // `seconds` from now.
    bool touchesIn(float seconds, const glm::vec3& center, float radius) const;
    // A sphere around everything the moving part can ever reach.
    void reach(glm::vec3& center, float& radius) const;
};

}  // namespace stunts
