#pragma once
// The buttons of the mission result popups (one win popup per mission type, the lose
// popup, the mission info panel): back to free roam, the same mission again, restart the
// map, or leave. Hiding a result popup clears the finished course, so the map is free.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class CanvasManager_;
class MissionManager;

class WinPopUp : public sky::Component {
    SKY_TYPE(WinPopUp, sky::Component)

public:
    static constexpr const char* kInfoPanel = "Mission Info Panel";

    sky::Ref<MissionManager> missionManager;
    sky::Ref<CanvasManager_> canvasManager_;

    void onEnable() override;
    void onDisable() override;

    void GameContinue();
    void MissionRestart_FreeMode(std::string type);
    void Restart();
    void LevelScreen();
    void Home();

private:
    CanvasManager_* hud();
    void fade(bool in);
    sky::Routine restartMission();
};

}  // namespace stunts
