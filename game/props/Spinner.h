#pragma once
// A spinner: turns by a rotation per second about its own axes, times a rate.
#include "game/props/ConstantRotator.h"

namespace stunts {

class Spinner : public ConstantRotator {
    SKY_TYPE(Spinner, ConstantRotator)

public:
    float speed = 0;            // rate multiplier
    glm::vec3 rotation_{0.0f};  // degrees per second about x, y, z before the multiplier

    glm::vec3 perSecond() const override { return rotation_ * speed; }
};

}  // namespace stunts
