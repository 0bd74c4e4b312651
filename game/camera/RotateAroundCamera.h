#pragma once
// Turns an object around a point about the world's up axis at 20 degrees a second: a slow
// fly-round of the menu's backdrop.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class RotateAroundCamera : public sky::Component {
    SKY_TYPE(RotateAroundCamera, sky::Component)

public:
    static constexpr float kDegreesPerSecond = 20;
    sky::Ref<sky::Transform> rotateAroundPoint;

    void update() override;
};

}  // namespace stunts
