#pragma once
// A fan: turns about its own -z axis (the way its face looks).
#include "game/props/ConstantRotator.h"

namespace stunts {

class FanRotation : public ConstantRotator {
    SKY_TYPE(FanRotation, ConstantRotator)

public:
    float speed = 0;  // degrees per second

    glm::vec3 perSecond() const override { return glm::vec3(0, 0, -1) * speed; }
};

}  // namespace stunts
