#pragma once
// In a driving scene: half a second after the first frame the player's car (tag "Car")
// is switched from the keyboard reader to the touch-input reader.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class CarSettings : public sky::Component {
    SKY_TYPE(CarSettings, sky::Component)
public:
    sky::Ref<sky::GameObject> car_;

    void start() override;

    static constexpr float kDelaySeconds = 0.5f;
    // The touch controls' reader on the car (the game's own, found by class name so the
    // front end does not depend on the touch controls).
    static constexpr const char* kTouchReader = "MobileInputGet";

private:
    sky::Routine switchToTouch();
};

}  // namespace stunts
