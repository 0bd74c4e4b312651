#include "game/vehicle/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/sdk/ads/AdsOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "game/vehicle/ControlTuning.h"
#include "game/vehicle/MobileInput.h"

namespace stunts {

SKY_REGISTER(DesktopControls) {
    t.field("mobileInput", &DesktopControls::mobileInput);
    t.field("cameraButton", &DesktopControls::cameraButton);
    t.field("submitButtons", &DesktopControls::submitButtons);
    t.field("backButtons", &DesktopControls::backButtons);
}

bool DesktopControls::pressFirst(const std::vector<sky::Ref<sky::Button>>& buttons) {
    for (const auto& b : buttons)
        if (b && sky::Ui::click(b->gameObject())) return true;
    return false;
}

// After every update, so a held key wins over the steering wheel's write of this frame.
void DesktopControls::lateUpdate() {
    if (sky::AdsOverlay::isShowing()) return;  // the advert takes the input
    using sky::Input;
    if (Input::backKeyDown() || Input::getKeyDown("gamepad start")) pressFirst(backButtons);
    else if (Input::getButtonDown("Submit")) pressFirst(submitButtons);
    if ((Input::getKeyDown("c") || Input::getKeyDown("gamepad left shoulder")) && cameraButton)
        sky::Ui::click(cameraButton->gameObject());

    MobileInput* in = mobileInput.get();
    if (!in) return;
    if (Input::getButtonDown("Boost")) in->SetBoost(true);
    if (Input::getButtonUp("Boost")) in->SetBoost(false);
    if (Input::getButtonDown("Handbrake")) in->SetEbrake(1);
    if (Input::getButtonUp("Handbrake")) in->SetEbrake(0);

    float v = Input::getAxis("Vertical");
    if (std::abs(v) > 0.01f) {
        in->SetAccel(std::max(v, 0.0f));
        in->SetBrake(std::max(-v, 0.0f));
        pedalsHeld_ = true;
    } else if (pedalsHeld_) {
        if (!in->boost) in->SetAccel(0);
        in->SetBrake(0);
        pedalsHeld_ = false;
    }
    float h = keySteering();
    if (std::abs(h) > 0.01f) {
        in->SetSteer(h);
        steerHeld_ = true;
    } else if (steerHeld_) {
        in->SetSteer(0);
        steerHeld_ = false;
    }
}

// The steering axis eases in at 3 a second (full lock in a third of a second); the
// player's steering speed scales that rate, for the keys and the stick alike.
float DesktopControls::keySteering() {
    float h = sky::Input::getAxis("Horizontal");
    float speed = ControlTuning::value(ControlTuning::kKeySteerSpeed);
    if (speed == 1.0f) return keySteer_ = h;
    float target = sky::Input::getAxisRaw("Horizontal");
    if (target * keySteer_ < 0) keySteer_ = 0;  // reversing starts from the centre
    float step = 3.0f * speed * sky::Time::unscaledDeltaTime();
    keySteer_ += std::clamp(target - keySteer_, -step, step);
    return keySteer_;
}

}  // namespace stunts
