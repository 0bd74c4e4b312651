#pragma once
// A ball to try a course with from the keyboard: pushed along the main camera's view by
// up/W and back by down/S, turned about the camera's up by right/D and left/A.
#include "engine/core/Component.h"

namespace stunts {

class RollingBall : public sky::Component {
    SKY_TYPE(RollingBall, sky::Component)

public:
    static constexpr float kForward = 450.0f, kBack = -250.0f;

    void fixedUpdate() override;
};

}  // namespace stunts
