/*
 * Holds what the player's touches ask for and switches the level between its tilt, button and
 * steer control sets. The setters write clamped fields, which MobileInputGet on the car copies
 * into the vehicle root each physics step; LR_Control writes to the vehicle root directly. The
 * chosen mode lives in the GameMode preference: start() loads it through SetControl, and
 * ControlsInit reads it back to mark the mode buttons. The car handle is filled only at the end of
 * a frame, so the methods that use it cope with an empty one.
 */
#include "game/vehicle/MobileInput.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/state/Prefs.h"
#include "game/vehicle/BasicCameraInput.h"
#include "game/vehicle/LevelHud.h"
#include "game/vehicle/MobileInputGet.h"
#include "game/vehicle/SoundAtCamera.h"
#include "game/vehicle/VehicleDebug.h"

namespace stunts {

SKY_REGISTER(MobileInput) {
    t.field("pausePanel", &MobileInput::pausePanel);
    t.field("hud_", &MobileInput::hud_);
    t.field("car", &MobileInput::car);
    t.field("tiltMode", &MobileInput::tiltMode);
    t.field("buttonMode", &MobileInput::buttonMode);
    t.field("steerMode", &MobileInput::steerMode);
    t.field("_Accelerometer", &MobileInput::_Accelerometer);
    t.field("accel", &MobileInput::accel);
    t.field("brake", &MobileInput::brake);
    t.field("steer", &MobileInput::steer);
    t.field("ebrake", &MobileInput::ebrake);
    t.field("boost", &MobileInput::boost);
    t.field("tiltCtrl", &MobileInput::tiltCtrl);
    t.field("buttonCtrl", &MobileInput::buttonCtrl);
    t.field("steerCtrl", &MobileInput::steerCtrl);
    t.field("canvasManager", &MobileInput::canvasManager);
    t.method("SetAccel", &MobileInput::SetAccel);
    t.method("SetBrake", &MobileInput::SetBrake);
    t.method("SetEbrake", &MobileInput::SetEbrake);
    t.method("SetSteer", &MobileInput::SetSteer);
    t.method("SetSteerWheel", &MobileInput::SetSteerWheel);
    t.method("SetBoost", &MobileInput::SetBoost);
    t.method("LR_Control", &MobileInput::LR_Control);
    t.method("InputResetter", &MobileInput::InputResetter);
    t.method("Pause", &MobileInput::Pause);
    t.method("Resume", &MobileInput::Resume);
    t.method("RepairCar", &MobileInput::RepairCar);
    t.method("RepairCarNoAds", &MobileInput::RepairCarNoAds);
    t.method("SetControl", &MobileInput::SetControl);
    t.method("PausePanelControl", &MobileInput::PausePanelControl);
    t.method("ControlsInit", &MobileInput::ControlsInit);
    t.method("CamSlider", &MobileInput::CamSlider);
}

namespace {
// An unassigned or destroyed object is skipped, so a scene may leave out a panel.
void show(const sky::Ref<sky::GameObject>& o, bool on) {
    if (sky::GameObject* g = o.get()) g->setActive(on);
}
bool isActive(const sky::Ref<sky::GameObject>& o) { return o && o->activeSelf(); }
}  // namespace

void MobileInput::start() {
    // The handle stays empty when there is no such object or HUD; Pause and RepairCar then skip
    // the advert and carry on.
    if (sky::GameObject* c = sky::GameObject::find("Canvas")) canvasManager = LevelHud::on(*c);
    if (!canvasManager) sky::Log::warning("MobileInput: no CanvasManager_ on a scene object \"Canvas\"");
    // With nothing stored yet the buttons are the default, and SetControl writes that default back
    // as the stored choice.
    SetControl(Prefs::getString("GameMode", "Button"));
    startCoroutine(findCarAtFrameEnd());
}

// The spawner makes the car in its first frame update; it exists by the end of that frame.
sky::Routine MobileInput::findCarAtFrameEnd() {
    co_await sky::WaitForEndOfFrame();
    car = sky::GameObject::findWithTag("Car");
}

// Out-of-range input is cut to the nearest limit, so 1.3 becomes 1 and -0.2 becomes 0. Steering
// below runs from -1 to 1 instead.
void MobileInput::SetAccel(float f) { accel = std::clamp(f, 0.0f, 1.0f); }
void MobileInput::SetBrake(float f) { brake = std::clamp(f, 0.0f, 1.0f); }
void MobileInput::SetEbrake(float f) { ebrake = std::clamp(f, 0.0f, 1.0f); }
void MobileInput::SetSteer(float f) { steer = std::clamp(f, -1.0f, 1.0f); }
// Shares the steer field with SetSteer, so whichever of the two is called last before a physics
// step decides the steering.
void MobileInput::SetSteerWheel(float f) { steer = std::clamp(f, -1.0f, 1.0f); }

// The boost button drives the car too; letting go of it lets go of the pedal as well.
void MobileInput::SetBoost(bool b) {
    // The pedal goes down first and is taken back when b is false, so releasing boost also clears
    // an accel value set by the gas pedal.
    accel = 1;
    boost = b;
    if (!b) accel = 0;
}

// Goes past the steer field straight to the vehicle's steerInput; without a car or a vehicle root
// it does nothing.
void MobileInput::LR_Control(float f) {
    sky::GameObject* c = car.get();
    auto* root = c ? c->getComponent<sky::VehicleRoot>() : nullptr;
    if (root) root->steerInput = std::clamp(f, -1.0f, 1.0f);
}

// Brings every control value to rest. LR_Control(0) is needed besides SetSteer(0), because its
// value sits on the vehicle and not in this component.
void MobileInput::InputResetter() {
    SetBrake(0);
    SetSteer(0);
    SetEbrake(0);
    SetBoost(false);
    SetAccel(0);
    LR_Control(0);
}

// Freezes the level and swaps the driving HUD for the pause panel. PausePanel sets the same time
// scale and hides its own HUD handle when it is enabled.
void MobileInput::Pause() {
    if (LevelHud* hud = LevelHud::of(canvasManager)) hud->ShowInterstitial();
    playSoundAtCamera("click4");
    sky::Time::setTimeScale(0);
    show(pausePanel, true);
    // Must come after the panel is shown: the HUD takes the opposite of the panel's state, so
    // asking earlier would leave it visible.
    show(hud_, !isActive(pausePanel));
}

// Brings the HUD back only if the panel is already hidden. The time scale is not touched here;
// PausePanel restores it.
void MobileInput::Resume() { show(hud_, !isActive(pausePanel)); }

// The repair follows at once and does not depend on the advert: with no HUD to show one, the car
// is still repaired.
void MobileInput::RepairCar() {
    if (LevelHud* hud = LevelHud::of(canvasManager)) hud->ShowInterstitial();
    repairWithoutAdvert("RepairCar");
}

void MobileInput::RepairCarNoAds() { repairWithoutAdvert("RepairCarNoAds"); }

// Both repair entry points end here; caller only tells the log which of them found no car to
// repair.
void MobileInput::repairWithoutAdvert(const char* caller) {
    sky::GameObject* c = car.get();
    VehicleDebug* debug = c ? c->getComponent<VehicleDebug>() : nullptr;
    if (debug) debug->RepairCar();
    else sky::Log::warning(std::string("MobileInput.") + caller + ": no car with a VehicleDebug to repair");
}

// Shows one control set and hides the other two. A name other than the three leaves the sets and
// _Accelerometer as they were. _Accelerometer is what MobileInputGet copies when the car starts.
void MobileInput::SetControl(std::string mode) {
    playSoundAtCamera("click4");
    if (mode == "Tilt") {
        show(buttonMode, false);
        show(tiltMode, true);
        show(steerMode, false);
        _Accelerometer = true;
    } else if (mode == "Button") {
        _Accelerometer = false;
        show(buttonMode, true);
        show(tiltMode, false);
        show(steerMode, false);
    } else if (mode == "Steer") {
        _Accelerometer = false;
        show(buttonMode, false);
        show(tiltMode, false);
        show(steerMode, true);
    }
    // Stored before ControlsInit, which takes the mode from the preference and would otherwise
    // mark the previous button.
    Prefs::setString("GameMode", mode);
    ControlsInit();
}

// The car reads the tilt choice only when it starts, so a change during play goes to it.
void MobileInput::PausePanelControl(std::string mode) {
    // SetControl changes the panels and the preference; the rest of this method only brings the
    // running car into line, and just for the three known modes.
    SetControl(mode);
    if (mode != "Tilt" && mode != "Button" && mode != "Steer") return;
    sky::GameObject* c = car.get();
    if (auto* reader = c ? c->getComponent<MobileInputGet>() : nullptr) reader->useAccelerometer = mode == "Tilt";
    else sky::Log::warning("MobileInput.PausePanelControl: no car to switch to " + mode);
}

// Marks the stored mode among the three mode buttons. An empty or unknown preference leaves their
// colours alone.
void MobileInput::ControlsInit() {
    std::string mode = Prefs::getString("GameMode", "");
    if (mode != "Tilt" && mode != "Button" && mode != "Steer") return;
    // The colour goes on the image of the button's first child, at full opacity for the chosen
    // mode and 0.6 for the others; a button without that child or image is passed over.
    auto highlight = [](const sky::Ref<sky::GameObject>& button, bool chosen) {
        sky::GameObject* b = button.get();
        sky::GameObject* icon = b ? b->child(0) : nullptr;
        auto* image = icon ? icon->getComponent<sky::Image>() : nullptr;
        if (image) image->color = sky::Color{1, 1, 1, chosen ? 1.0f : 0.6f};
    };
    highlight(tiltCtrl, mode == "Tilt");
    highlight(buttonCtrl, mode == "Button");
    highlight(steerCtrl, mode == "Steer");
}

void MobileInput::CamSlider() {
    sky::GameObject* s = sky::GameObject::find("Slider");
    auto* slider = s ? s->getComponent<sky::Slider>() : nullptr;
    sky::GameObject* cam = sky::GameObject::find("Main Camera");
    auto* input = cam ? cam->getComponent<BasicCameraInput>() : nullptr;
    // Both ends are looked up by object name on each call, so renaming either object in the scene
    // ends in this warning and the camera stays as it was.
    if (!slider || !input) {
        sky::Log::warning("MobileInput.CamSlider: needs a \"Slider\" and a \"Main Camera\" with BasicCameraInput");
        return;
    }
    input->CameraControl(slider->value());
}

}  // namespace stunts
