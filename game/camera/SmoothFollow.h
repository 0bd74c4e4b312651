#pragma once
// The follow camera of camera style 2 ("STUNTS"): stays a set distance behind and above
// its target (the car's "CameraPivot" when none is set), easing its height and heading
// toward the target's, and looks at it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class SmoothFollow : public sky::Component {
    SKY_TYPE(SmoothFollow, sky::Component)

public:
    sky::Ref<sky::Transform> target;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;

    void lateUpdate() override;
    void AddCameraYOffset(float y);

    // Interpolation between two headings in degrees along the shorter way round.
    static float lerpAngle(float from, float to, float t);
};

}  // namespace stunts
