#pragma once
// A hazard that turns about its own axes at a constant rate each frame (hammers, fans,
// spinners); each says its rate.
#include "game/props/MovingHazard.h"

namespace stunts {

class ConstantRotator : public MovingHazard {
    SKY_TYPE(ConstantRotator, MovingHazard)

public:
    // Degrees per second about the object's own x, y and z axes.
    virtual glm::vec3 perSecond() const { return glm::vec3(0.0f); }

    void update() override;
    glm::quat localRotationIn(float seconds) const override;
};

}  // namespace stunts
