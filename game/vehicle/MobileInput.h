#pragma once
// The touch controls of a level: the control values the HUD's pedals, buttons and
// steering wheel set (read by the car every physics step), the three control sets and
// their mode buttons, pause, repair and the camera slider.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/camera/SpeedEffectSources.h"

namespace stunts {

class MobileInput : public sky::Component, public BoostRequest {
    SKY_TYPE(MobileInput, sky::Component)

public:
    sky::Ref<sky::GameObject> pausePanel;
    sky::Ref<sky::GameObject> hud_;
    sky::Ref<sky::GameObject> car;
    sky::Ref<sky::GameObject> tiltMode;
    sky::Ref<sky::GameObject> buttonMode;
    sky::Ref<sky::GameObject> steerMode;
    bool _Accelerometer = false;
    float accel = 0;
    float brake = 0;
    float steer = 0;
    float ebrake = 0;
    bool boost = false;
    bool boostHeld() const override { return boost; }
    sky::Ref<sky::GameObject> tiltCtrl;
    sky::Ref<sky::GameObject> buttonCtrl;
    sky::Ref<sky::GameObject> steerCtrl;
    sky::Ref<sky::Component> canvasManager;  // the HUD controller (a LevelHud) on "Canvas"

    void start() override;

    void SetAccel(float f);
    void SetBrake(float f);
    void SetEbrake(float f);
    void SetSteer(float f);
    void SetSteerWheel(float f);
    void SetBoost(bool b);
    void LR_Control(float f);
    void InputResetter();
    void Pause();
    void Resume();
    void RepairCar();
    void RepairCarNoAds();
    void SetControl(std::string mode);
    void PausePanelControl(std::string mode);
    void ControlsInit();
    void CamSlider();

private:
    sky::Routine findCarAtFrameEnd();
    void repairWithoutAdvert(const char* caller);
};

}  // namespace stunts
