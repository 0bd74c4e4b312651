#pragma once
// On the race's start camera: each time the camera is switched on it plays the fly-over
// over the grid ("CameraMovementRaceStart"); the clip's last event hands the start on.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Animator;
}

namespace stunts {

class CameraAnimator : public sky::Component {
    SKY_TYPE(CameraAnimator, sky::Component)

public:
    static constexpr const char* kFlyOver = "CameraMovementRaceStart";

    sky::Ref<sky::Animator> animator_;

    void onEnable() override;
    void start() override;
};

}  // namespace stunts
