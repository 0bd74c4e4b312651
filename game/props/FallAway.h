#pragma once
// A loose prop (a rolling ball, a dropped block) that is removed once it has fallen far
// below the course. While it moves, the autopilot sees where it is heading.
#include "game/props/MovingHazard.h"

namespace stunts {

class FallAway : public MovingHazard {
    SKY_TYPE(FallAway, MovingHazard)

public:
    float belowY = -100;  // removed under this height

    void fixedUpdate() override;
    bool moving() const override;
    glm::vec3 localPositionIn(float seconds) const override;
    // Where it can get to in the next few seconds at its speed.
    float travel() const override;
};

}  // namespace stunts
