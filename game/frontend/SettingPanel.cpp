/*
 * Shows the stored settings and writes the player's changes back to Prefs. Opening the panel loads
 * its controls from the store; after that a handler stores the choice, applies it and redraws its
 * switch. The two volumes work differently: update pushes the sliders to the music source and the
 * listener each frame, and they are saved only when the panel is disabled. Sliders are set here
 * without notifying, so that showing a value does not set off the handler that would store it
 * again. In a level, some changes are also passed to the live cars and touch controls.
 */
#include "game/frontend/SettingPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/render/CubeMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/CarSound.h"
#include "game/audio/SoundManager.h"
#include "game/frontend/MenuSpriteField.h"
#include "game/state/StoredSettings.h"
#include "game/state/Prefs.h"
#include "game/vehicle/SoundAtCamera.h"
#include "game/vehicle/ControlTuning.h"
#include "game/vehicle/FlipSwitch.h"
#include "game/vehicle/MobileInput.h"
#include "game/vehicle/VehicleMenu.h"

namespace stunts {

SKY_REGISTER(SettingPanel) {
    t.field("soundON", &SettingPanel::soundON);
    t.field("soundOFF", &SettingPanel::soundOFF);
    t.field("onImage_", &SettingPanel::onImage_);
    t.field("offImage_", &SettingPanel::offImage_);
    t.field("trafficOn", &SettingPanel::trafficOn);
    t.field("trafficOff", &SettingPanel::trafficOff);
    t.field("music", &SettingPanel::music);
    t.field("sound", &SettingPanel::sound);
    t.field("soundDisplay", &SettingPanel::soundDisplay);
    t.field("controlButton", &SettingPanel::controlButton);
    t.field("statesButton", &SettingPanel::statesButton);
    t.field("flipControlOn", &SettingPanel::flipControlOn);
    t.field("flipControlOff", &SettingPanel::flipControlOff);
    t.field("tiltCtrl", &SettingPanel::tiltCtrl);
    t.field("buttonCtrl", &SettingPanel::buttonCtrl);
    t.field("steerCtrl", &SettingPanel::steerCtrl);
    t.field("soundDisplayPanel", &SettingPanel::soundDisplayPanel);
    t.field("control", &SettingPanel::control);
    t.field("statsPanel", &SettingPanel::statsPanel);
    t.field("statsTexts", &SettingPanel::statsTexts);
    t.field("isMainMenu", &SettingPanel::isMainMenu);
    t.field("qualitySlider", &SettingPanel::qualitySlider);
    t.field("soundSlider", &SettingPanel::soundSlider);
    t.field("shadowSlider", &SettingPanel::shadowSlider);
    t.field("flipSlider", &SettingPanel::flipSlider);
    t.field("qualitySliderHandle", &SettingPanel::qualitySliderHandle);
    t.field("shadowSliderHandle", &SettingPanel::shadowSliderHandle);
    t.field("flipSliderHandle", &SettingPanel::flipSliderHandle);
    t.field("tiltSensitivitySlider", &SettingPanel::tiltSensitivitySlider);
    t.field("tiltDeadZoneSlider", &SettingPanel::tiltDeadZoneSlider);
    t.field("wheelSensitivitySlider", &SettingPanel::wheelSensitivitySlider);
    t.field("keySteerSpeedSlider", &SettingPanel::keySteerSpeedSlider);
    t.field("musicSource", &SettingPanel::musicSource);
    t.field("cube_Map", &SettingPanel::cube_Map);
    t.field("handleColors", &SettingPanel::handleColors);
    t.method("qualiySetting_", &SettingPanel::qualiySetting_);
    t.method("Qualitysetter_", &SettingPanel::Qualitysetter_);
    t.method("ShadowSetter", &SettingPanel::ShadowSetter);
    t.method("ShadowChangeOn", &SettingPanel::ShadowChangeOn);
    t.method("ShadowChangeOff", &SettingPanel::ShadowChangeOff);
    t.method("Sound", &SettingPanel::Sound);
    t.method("MusicVolume", &SettingPanel::MusicVolume);
    t.method("SoundVolume", &SettingPanel::SoundVolume);
    t.method("SoundDisplayyPanel", &SettingPanel::SoundDisplayyPanel);
    t.method("ControlPanel", &SettingPanel::ControlPanel);
    t.method("StatesPanel", &SettingPanel::StatesPanel);
    t.method("Traffic", &SettingPanel::Traffic);
    t.method("FlipControl", &SettingPanel::FlipControl);
    t.method("FlipControlSetter", &SettingPanel::FlipControlSetter);
    t.method("SetControlsMode", &SettingPanel::SetControlsMode);
    t.method("ControlsInit", &SettingPanel::ControlsInit);
    t.method("TiltSensitivity", &SettingPanel::TiltSensitivity);
    t.method("TiltDeadZone", &SettingPanel::TiltDeadZone);
    t.method("WheelSensitivity", &SettingPanel::WheelSensitivity);
    t.method("KeySteerSpeed", &SettingPanel::KeySteerSpeed);
    t.method("SwitchCamera", &SettingPanel::SwitchCamera);
    t.method("Close", &SettingPanel::Close);
}

namespace {
void show(sky::GameObject* g, bool on) {
    if (g) g->setActive(on);
}
// The highlight is the button's first child, so that child must stay first; a button without
// children is left alone.
void showHighlight(const sky::Ref<sky::Button>& b, bool on) {
    sky::GameObject* g = b ? &b->gameObject() : nullptr;
    if (g && g->childCount() > 0) g->child(0)->setActive(on);
}
void tint(const sky::Ref<sky::Button>& b, const sky::Color& c) {
    if (auto* img = b ? b->getComponent<sky::Image>() : nullptr) img->color = c;
}
void setSwitch(const sky::Ref<sky::Slider>& s, float v) {
    if (sky::Slider* sl = s.get()) sl->setValueWithoutNotify(v);
}
// A missing slider gives -1, which is neither switch position, so FlipControl stops there without
// storing anything.
int rounded(const sky::Ref<sky::Slider>& s) { return s ? (int)std::lround(s->value()) : -1; }
}  // namespace

void SettingPanel::onEnable() {
    musicSource = SoundManager::findMusicSource();
    showShadows(StoredSettings::onOff("ShadowToggle", 1) == 1);

    float m = StoredSettings::volume("MusicVolume", StoredSettings::kMusicVolume);
    float s = StoredSettings::volume("SoundVolume", StoredSettings::kSoundVolume);
    // Compares the raw stored number with what StoredSettings::volume made of it. If they differ,
    // the stored one was not usable as it stood, and onDisable needs to know that so it does not
    // replace it unasked.
    musicStoredValid_ = m == Prefs::getFloat("MusicVolume", StoredSettings::kMusicVolume);
    soundStoredValid_ = s == Prefs::getFloat("SoundVolume", StoredSettings::kSoundVolume);
    if (music) music->setValueWithoutNotify(m);
    if (sound) sound->setValueWithoutNotify(s);
    // The opening values are the baseline that onDisable compares with to tell whether the player
    // moved a slider.
    musicAtOpen_ = m;
    soundAtOpen_ = s;

    Qualitysetter_();
    FlipControlSetter();
    ControlsInit(StoredSettings::gameMode());
    showSoundSwitch(StoredSettings::onOff("Sound", 1));
    showTraffic(StoredSettings::onOff("TrafficState", 1));  // the town's traffic runs until switched off
    showStats();
    showTuning();
}

// Because this runs each frame, the sliders win over other code that sets these volumes while the
// panel is open. An unset slider leaves its volume alone.
void SettingPanel::update() {
    if (sky::AudioSource* src = musicSource.get(); src && music) src->volume = music->value();
    if (sound) sky::AudioListener::setVolume(sound->value());
}

void SettingPanel::onDisable() {
    // What the sliders show is what the player chose (the sources follow them each frame).
    // A bad stored volume the player left alone stays as it was.
    float m = music ? music->value() : musicSource ? musicSource->volume : musicAtOpen_;
    // A negative opening value blocks the save. Otherwise a good stored volume is written back
    // whether or not it changed, while a bad one is replaced only if the value now differs from
    // the one shown at opening.
    if (musicAtOpen_ >= 0 && (musicStoredValid_ || m != musicAtOpen_)) Prefs::setFloat("MusicVolume", m);
    float s = sound ? sound->value() : sky::AudioListener::volume();
    if (soundAtOpen_ >= 0 && (soundStoredValid_ || s != soundAtOpen_)) Prefs::setFloat("SoundVolume", s);
}

void SettingPanel::qualiySetting_() {
    if (!qualitySlider) return;
    playSoundAtCamera("click4");
    // The slider covers 0 to 1 and the stored quality 0 to 2: position 1 stores 2, 0.5 stores 1
    // and 0.2 rounds down to 0.
    Prefs::setInt("Quality", (int)std::lround(qualitySlider->value() * 2.0f));
    Qualitysetter_();
}

// Reads the quality back from the store instead of taking it as an argument, so opening the panel
// and moving the slider run through the same code. The value must therefore be stored before the
// call.
void SettingPanel::Qualitysetter_() {
    int q = StoredSettings::quality(StoredSettings::kQuality);
    if (q != 0) {
        if (q == 2) {
            cube_Map = sky::Resources::load<sky::CubeMap>("HDRStudioCubeMap");
            StoredSettings::applyQuality(2);
            setSwitch(qualitySlider, 1);
        }
        tintKnob(qualitySliderHandle, true);
    } else {
        StoredSettings::applyQuality(0);
        setSwitch(qualitySlider, 0);
        tintKnob(qualitySliderHandle, false);
    }
}

// Only the rounded slider position decides here. Storing is left to the two methods it calls,
// which also work on their own and then make no click.
void SettingPanel::ShadowSetter() {
    playSoundAtCamera("click4");
    if (rounded(shadowSlider) == 1) ShadowChangeOn();
    else ShadowChangeOff();
}

void SettingPanel::ShadowChangeOn() {
    showShadows(true);
    Prefs::setInt("ShadowToggle", 1);
}

void SettingPanel::ShadowChangeOff() {
    showShadows(false);
    Prefs::setInt("ShadowToggle", 0);
}

// Applies and shows the state without storing it, so onEnable can pass in the value it has just
// read.
void SettingPanel::showShadows(bool on) {
    StoredSettings::applyShadows(on);
    setSwitch(shadowSlider, on ? 1.0f : 0.0f);
    tintKnob(shadowSliderHandle, on);
}

void SettingPanel::Sound() {
    if (!soundSlider) return;
    float v = soundSlider->value();
    // Positions between the ends are ignored: a slider passing 0.4 neither clicks nor stores. This
    // also makes the cast to int below exact.
    if (v != 0.0f && v != 1.0f) return;
    playSoundAtCamera("click4");
    int on = (int)v;
    Prefs::setInt("Sound", on);
    showSoundSwitch(on);
    if (on) sky::AudioListener::setVolume(1.0f);  // the volume slider sets it again next frame
    // The cars read the switch when they start; the one on the road hears it at once too.
    for (CarSound* c : sky::GameObject::findObjectsOfType<CarSound>()) on ? c->SoundON() : c->SoundOff();
}

// Draws the switch without storing it, for both the opening of the panel and a press. With 1 the
// ON face is lit and the OFF face unlit; with 0 it is the reverse.
void SettingPanel::showSoundSwitch(int on) {
    setSwitch(soundSlider, (float)on);
    auto face = [&](const sky::Ref<sky::Button>& b, bool lit) {
        auto* img = b ? b->getComponent<sky::Image>() : nullptr;
        if (!img) return;
        const MenuSprite& s = lit ? onImage_ : offImage_;
        // A face whose sprite is not set keeps the picture it has.
        if (s.asset) img->setSprite(s.asset);
        // Index 0 is the unlit colour and 1 the lit one; with fewer than two colours in the list
        // both faces are drawn white instead of reading past its end.
        img->color = handleColors.size() > 1 ? handleColors[lit ? 1 : 0] : sky::Color::white();
    };
    face(soundON, on == 1);
    face(soundOFF, on == 0);
}

// Makes the same assignment as update, so the change is heard as soon as the slider reports it.
// Storing still waits for onDisable.
void SettingPanel::MusicVolume() {
    if (sky::AudioSource* src = musicSource.get(); src && music) src->volume = music->value();
}

void SettingPanel::SoundVolume() {
    if (sound) sky::AudioListener::setVolume(sound->value());
}

// Each tab handler sets all three panels and all three tints, so the result does not depend on
// which tab was open before. A further tab would have to be added to each of them.
void SettingPanel::SoundDisplayyPanel() {
    playSoundAtCamera("click4");
    show(control.get(), false);
    show(statsPanel.get(), false);
    show(soundDisplayPanel.get(), true);
    const sky::Color on{48 / 255.0f, 48 / 255.0f, 48 / 255.0f, 1}, off{60 / 255.0f, 58 / 255.0f, 59 / 255.0f, 1};
    tint(soundDisplay, on);
    tint(controlButton, off);
    tint(statesButton, off);
}

void SettingPanel::ControlPanel() {
    playSoundAtCamera("click4");
    show(control.get(), true);
    show(soundDisplayPanel.get(), false);
    show(statsPanel.get(), false);
    const sky::Color on{48 / 255.0f, 48 / 255.0f, 48 / 255.0f, 1}, off{60 / 255.0f, 58 / 255.0f, 59 / 255.0f, 1};
    tint(soundDisplay, off);
    tint(controlButton, on);
    tint(statesButton, off);  // the stats tab no longer looks selected
}

void SettingPanel::StatesPanel() {
    playSoundAtCamera("click4");
    show(control.get(), false);
    show(soundDisplayPanel.get(), false);
    show(statsPanel.get(), true);
    // The figures are worked out again here, so anything earned since the panel opened is included
    // when the tab is shown.
    showStats();
    const sky::Color on{48 / 255.0f, 48 / 255.0f, 48 / 255.0f, 1}, off{60 / 255.0f, 58 / 255.0f, 59 / 255.0f, 1};
    tint(soundDisplay, off);
    tint(controlButton, off);
    tint(statesButton, on);
}

// Anything but 0 or 1 is turned away before the click and the write, so this method never stores
// another value.
void SettingPanel::Traffic(int check_) {
    if (check_ != 0 && check_ != 1) return;
    playSoundAtCamera("click4");
    Prefs::setInt("TrafficState", check_);
    showTraffic(check_);
}

void SettingPanel::showTraffic(int on) {
    // Any other value would switch both highlights off, so the buttons are left as they are.
    if (on != 0 && on != 1) return;
    showHighlight(trafficOn, on == 1);
    showHighlight(trafficOff, on == 0);
}

// The value is stored before FlipControlSetter runs, because that method redraws from the store.
// The live FlipSwitch objects are then told directly, so a level under way follows at once.
void SettingPanel::FlipControl() {
    int v = rounded(flipSlider);
    if (v != 0 && v != 1) return;
    playSoundAtCamera("click4");
    Prefs::setInt("FlipControl", v);
    FlipControlSetter();
    for (FlipSwitch* f : sky::GameObject::findObjectsOfType<FlipSwitch>()) f->apply(v == 1);
}

// Also called when the panel opens; FlipSwitch::kDefault is what it passes as the fallback. It
// stores nothing, so a player who never touched the switch gets no key from looking at it.
void SettingPanel::FlipControlSetter() {
    int v = StoredSettings::onOff("FlipControl", FlipSwitch::kDefault);
    showHighlight(flipControlOn, v == 1);
    showHighlight(flipControlOff, v == 0);
    tintKnob(flipSliderHandle, v == 1);
    setSwitch(flipSlider, (float)v);
}

// An unknown mode is refused before anything is written, so the stored mode and the painted
// buttons keep agreeing with each other.
void SettingPanel::SetControlsMode(std::string controls_) {
    if (!StoredSettings::isGameMode(controls_)) {
        sky::Log::warning("SettingPanel: no control mode \"" + controls_ + "\"");
        return;
    }
    Prefs::setString("GameMode", controls_);
    ControlsInit(controls_);
    // In a level the touch controls and the car switch at once; the menu has neither.
    MobileInput* in = isMainMenu ? nullptr : sky::GameObject::findObjectOfType<MobileInput>();
    if (in) in->PausePanelControl(controls_);  // it clicks
    else playSoundAtCamera("click4");
}

// Only paints: the chosen button is opaque and the other two drop to 0.6 alpha. The mode is
// checked again because this can also be called by itself, and an unknown one would leave all
// three faded.
void SettingPanel::ControlsInit(std::string mode) {
    if (!StoredSettings::isGameMode(mode)) return;
    auto paint = [](const sky::Ref<sky::Button>& b, bool chosen) {
        tint(b, sky::Color{1, 1, 1, chosen ? 1.0f : 0.6f});
    };
    paint(tiltCtrl, mode == "Tilt");
    paint(buttonCtrl, mode == "Button");
    paint(steerCtrl, mode == "Steer");
}

namespace {
// Clamped to the tuning range whatever limits the slider itself has: with a range of 0.5 to 2, a
// slider at 3 stores 2.
void storeTuning(const sky::Ref<sky::Slider>& s, const ControlTuning::Range& r) {
    if (s) Prefs::setFloat(r.key, std::clamp(s->value(), r.min, r.max));
}
// The limits are set before the value, so the value meets the range it belongs to and not the
// slider's earlier one.
void showTuningSlider(const sky::Ref<sky::Slider>& s, const ControlTuning::Range& r) {
    if (sky::Slider* sl = s.get()) {
        sl->minValue = r.min;
        sl->maxValue = r.max;
        sl->setValueWithoutNotify(ControlTuning::value(r));
    }
}
}  // namespace

// These four handlers only store. Key and range come from the same ControlTuning entry that
// showTuning uses, so what is saved fits the slider when the panel opens again.
void SettingPanel::TiltSensitivity() { storeTuning(tiltSensitivitySlider, ControlTuning::kTiltSensitivity); }
void SettingPanel::TiltDeadZone() { storeTuning(tiltDeadZoneSlider, ControlTuning::kTiltDeadZone); }
void SettingPanel::WheelSensitivity() { storeTuning(wheelSensitivitySlider, ControlTuning::kWheelSensitivity); }
void SettingPanel::KeySteerSpeed() { storeTuning(keySteerSpeedSlider, ControlTuning::kKeySteerSpeed); }

void SettingPanel::showTuning() {
    showTuningSlider(tiltSensitivitySlider, ControlTuning::kTiltSensitivity);
    showTuningSlider(tiltDeadZoneSlider, ControlTuning::kTiltDeadZone);
    showTuningSlider(wheelSensitivitySlider, ControlTuning::kWheelSensitivity);
    showTuningSlider(keySteerSpeedSlider, ControlTuning::kKeySteerSpeed);
}

// Does nothing in the main menu or when the scene has no VehicleMenu.
void SettingPanel::SwitchCamera() {
    VehicleMenu* v = isMainMenu ? nullptr : sky::GameObject::findObjectOfType<VehicleMenu>();
    if (v) v->SwitchCamera(1);
}

// Deactivating the object is what leads to onDisable, where the volumes are saved.
void SettingPanel::Close() {
    playSoundAtCamera("click4");
    gameObject().setActive(false);
}

// Needs both colours, 0 for off and 1 for on; with a shorter list the knob keeps the colour it
// has.
void SettingPanel::tintKnob(const sky::Ref<sky::Image>& knob, bool on) const {
    if (sky::Image* k = knob.get(); k && handleColors.size() > 1) k->color = handleColors[on ? 1 : 0];
}

// Builds the lines from Prefs alone. Their order matters, because showStats puts line i into label
// i.
std::vector<std::string> SettingPanel::statsLines() {
    int cars = 0;
    // Counts the keys Car0 to Car15 that hold exactly 1; each comparison adds 1 or 0.
    for (int i = 0; i < 16; ++i) cars += Prefs::getInt("Car" + std::to_string(i), 0) == 1;
    float missions = Prefs::getFloat("Stunt", 0);
    // Kind and tier are joined into six keys, from TimeTrialEasy to DestructionHard, and added to
    // the stunt count: 2 stunts, 1 TimeTrialEasy and 3 DestructionHard give 6.
    for (const char* kind : {"TimeTrial", "Destruction"})
        for (const char* tier : {"Easy", "Medium", "Hard"}) missions += Prefs::getFloat(std::string(kind) + tier, 0);
    // Rounds down, so 12.9 is shown as 12; the wide integer leaves room for totals beyond the
    // range of int.
    auto whole = [](float f) { return std::to_string((long long)std::floor(f)); };
    return {"Coins earned: " + whole(Prefs::getFloat("EarnCash", 0)),
            "Cars owned: " + std::to_string(cars),
            "Stunt score: " + whole(Prefs::getFloat("StuntScore", 0)),
            "Drift total: " + whole(Prefs::getFloat("TotalDrift", 0)) + " m",
            "Best jump: " + whole(Prefs::getFloat("SingleJumpDistance", 0)) + " m",
            "Missions won: " + whole(missions)};
}

void SettingPanel::showStats() {
    std::vector<std::string> lines = statsLines();
    // Stops at the shorter of the two lists: with four labels only the first four lines appear,
    // and labels beyond the sixth keep their text.
    for (size_t i = 0; i < statsTexts.size() && i < lines.size(); ++i)
        if (sky::Text* t = statsTexts[i].get()) t->setText(lines[i]);
}

}  // namespace stunts
