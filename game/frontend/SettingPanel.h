#pragma once
// The settings panel of the menu, the level HUD and free roam: quality, shadows, music and
// sound volumes, the sound switch (sound tab); steering mode, flip control and traffic
// (controls tab); the player's totals (stats tab). Every choice is stored at once and
// applies at once; the two volumes follow their sliders live and are stored when the
// panel closes.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/frontend/MenuSprite.h"

namespace sky {
class AudioSource;
class Button;
class CubeMap;
class Image;
class Slider;
class Text;
}  // namespace sky

namespace stunts {

class SettingPanel : public sky::Component {
    SKY_TYPE(SettingPanel, sky::Component)
public:
    sky::Ref<sky::Button> soundON, soundOFF;  // the sound switch halves, showing onImage_ / offImage_
    MenuSprite onImage_, offImage_;
    sky::Ref<sky::Button> trafficOn, trafficOff;  // first child of each: its highlight
    sky::Ref<sky::Slider> music;                  // music volume 0..1
    sky::Ref<sky::Slider> sound;                  // listener volume 0..1
    sky::Ref<sky::Button> soundDisplay, controlButton, statesButton;  // the tab buttons
    sky::Ref<sky::Button> flipControlOn, flipControlOff;              // first child of each: its highlight
    sky::Ref<sky::Button> tiltCtrl, buttonCtrl, steerCtrl;
    sky::Ref<sky::GameObject> soundDisplayPanel;  // sound tab content
    sky::Ref<sky::GameObject> control;            // controls tab content
    sky::Ref<sky::GameObject> statsPanel;         // stats tab content
    std::vector<sky::Ref<sky::Text>> statsTexts;  // one line each, in the order of statsLines()
    bool isMainMenu = false;  // the menu's panel: no touch controls or camera to switch
    sky::Ref<sky::Slider> qualitySlider, soundSlider, shadowSlider, flipSlider;  // two-position switches
    sky::Ref<sky::Image> qualitySliderHandle, shadowSliderHandle, flipSliderHandle;
    // The control tuning sliders (controls tab), each stored as it moves.
    sky::Ref<sky::Slider> tiltSensitivitySlider, tiltDeadZoneSlider, wheelSensitivitySlider, keySteerSpeedSlider;
    sky::Ref<sky::AudioSource> musicSource;  // on "DriveCamera", looked up each time the panel shows
    std::shared_ptr<sky::CubeMap> cube_Map;
    std::vector<sky::Color> handleColors{sky::Color{0.45f, 0.48f, 0.55f, 1}, sky::Color{1.0f, 0.62f, 0.11f, 1}};

    void onEnable() override;
    void update() override;
    void onDisable() override;

    void qualiySetting_();
    void Qualitysetter_();
    void ShadowSetter();
    void ShadowChangeOn();
    void ShadowChangeOff();
    void Sound();
    void MusicVolume();
    void SoundVolume();
    void SoundDisplayyPanel();
    void ControlPanel();
    void StatesPanel();
    void Traffic(int check_);
    void FlipControl();
    void FlipControlSetter();
    void SetControlsMode(std::string controls_);
    void ControlsInit(std::string mode);
    void TiltSensitivity();
    void TiltDeadZone();
    void WheelSensitivity();
    void KeySteerSpeed();
    void SwitchCamera();  // in a level: the HUD's camera style
    void Close();

    // The stats tab's lines from the stored totals: coins earned, cars owned, stunt score,
    // drift total, best jump, missions won.
    static std::vector<std::string> statsLines();

private:
    void showShadows(bool on);
    void showSoundSwitch(int on);
    void showTraffic(int on);
    void tintKnob(const sky::Ref<sky::Image>& knob, bool on) const;
    void showStats();
    void showTuning();
    float musicAtOpen_ = -1, soundAtOpen_ = -1;
    bool musicStoredValid_ = true, soundStoredValid_ = true;
};

}  // namespace stunts
