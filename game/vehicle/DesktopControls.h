#pragma once
// Keyboard and gamepad play on a desktop, through the same touch-control operations the
// HUD's buttons use: arrows/WASD or the left stick and triggers drive, space or A is the
// handbrake, shift or the right shoulder boosts, C or the left shoulder switches the
// camera, Escape, Back or Start pauses and resumes, Enter or A presses a popup's main
// button. A key only writes a control while it is held and once when let go, so the touch
// controls keep working beside it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Button;
}

namespace stunts {

class MobileInput;

class DesktopControls : public sky::Component {
    SKY_TYPE(DesktopControls, sky::Component)

public:
    sky::Ref<MobileInput> mobileInput;
    sky::Ref<sky::Button> cameraButton;
    // Tried in order; the first one a player could press now is pressed.
    std::vector<sky::Ref<sky::Button>> submitButtons;
    std::vector<sky::Ref<sky::Button>> backButtons;

    void lateUpdate() override;

private:
    static bool pressFirst(const std::vector<sky::Ref<sky::Button>>& buttons);
    bool pedalsHeld_ = false;
    bool steerHeld_ = false;
    float keySteering();
    float keySteer_ = 0;
};

}  // namespace stunts
