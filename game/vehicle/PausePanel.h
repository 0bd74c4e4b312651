#pragma once
// The in-level pause menu. Showing its object freezes the level and hides the driving
// HUD; hiding it brings both back. From it the player resumes, restarts, goes home, opens
// the settings, changes the control mode or, in free roam, aborts the running mission.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class PausePanel : public sky::Component {
    SKY_TYPE(PausePanel, sky::Component)

public:
    sky::Ref<sky::GameObject> destructionObj;
    sky::Ref<sky::GameObject> timerobj;
    sky::Ref<sky::GameObject> speedTrap_Obj;
    sky::Ref<sky::Component> missionManager;  // the free-roam mission controller; empty in career levels
    sky::Ref<sky::Component> canvasManager;  // the level's HUD controller (a LevelHud)
    sky::Ref<sky::GameObject> hud_;
    sky::Ref<sky::GameObject> setingsPanel_;
    sky::Ref<sky::GameObject> abortMissionBtn_;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void Resume();
    void Restart();
    void Home();
    void SettingsButton_();
    void SettingsBackBtn();
    void MissionStatus();
    void AbortMission();
};

}  // namespace stunts
