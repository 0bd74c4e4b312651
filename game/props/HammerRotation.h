#pragma once
// A hammer: turns about its own x axis.
#include "game/props/ConstantRotator.h"

namespace stunts {

class HammerRotation : public ConstantRotator {
    SKY_TYPE(HammerRotation, ConstantRotator)

public:
    float speed = 0;  // degrees per second

    glm::vec3 perSecond() const override { return glm::vec3(1, 0, 0) * speed; }
};

}  // namespace stunts
