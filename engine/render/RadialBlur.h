#pragma once
// A radial blur over what the camera on the same object draws: each pixel is smeared
// toward the centre by intensity times its distance from it (0: off; the game's boost
// uses up to 0.12). Drawn only while intensity is above zero.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sky {

class RadialBlur : public Component {
    SKY_TYPE(RadialBlur, Component)
public:
    float intensity = 0.0f;
    glm::vec2 center{0.5f, 0.5f};  // viewport coordinates
    int samples = 10;

    bool active() const { return isActiveAndEnabled() && intensity > 0.0f; }
};

}  // namespace sky
