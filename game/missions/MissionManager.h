#pragma once
// The free-roam missions: the parent of every marker. A marker opens the popup of its
// mission; starting drops the mission's course onto the map at the mission's spawn point,
// tuned to the stored tier "Mission" + index (time x1, x0.9, x0.8; destruction target +5
// per tier; speed-trap target x(1 + 0.2 tier); reward x(tier + 1)); accepting runs it.
// Only one course exists at a time; `missionindex` names it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/frontend/MenuSprite.h"
#include "game/level/MissionBoard.h"
#include "game/missions/Missions.h"

namespace sky {
class Button;
class Image;
class Text;
}  // namespace sky

namespace stunts {

class CanvasManager_;
class LevelManager;

class MissionManager : public sky::Component, public MissionBoard {
    SKY_TYPE(MissionManager, sky::Component)

public:
    static constexpr const char* kLockedText = "Complete Achievement to Unlock!";

    sky::Ref<sky::Image> lockImage_;
    sky::Ref<sky::Button> startbtn;
    int missionindex = 0;
    sky::Ref<CanvasManager_> canvasManager;
    sky::Ref<sky::GameObject> car_;
    sky::Ref<LevelManager> levelmanager_;
    sky::Ref<sky::GameObject> missionPanel;
    sky::Ref<sky::Text> missionTitle;
    sky::Ref<sky::Text> missionDifficulity;
    sky::Ref<sky::Text> missionDescription;
    std::vector<sky::Ref<sky::Image>> missionThumbnail;
    std::vector<std::string> missionTypes;
    std::vector<std::string> difficulity;
    sky::Ref<sky::GameObject> missionObjectivePanel;
    sky::Ref<sky::Image> objectivetarget;
    sky::Ref<sky::GameObject> timeBG;
    sky::Ref<sky::Text> time;
    sky::Ref<sky::Text> target;
    sky::Ref<sky::Text> missionStatement;
    sky::Ref<sky::Text> objectivereward;
    std::vector<MenuSprite> objectivePanel_TargetThumbs;
    std::vector<Missions> mission_;

    void start() override;

    void MissionPopupInit(int missionindex_);
    void MissionPopupDisable();
    void MissionStartButton();
    void MissionAcceptButton();
    void MissionRejectButton();
    void ChangeCarPos();
    void LevelClear_();
    Missions MissionData(int index) const;

    // The popup tells the tier by its name.
    static int storedTier(int missionIndex) { return MissionBoard::tier(missionIndex); }

    // MissionBoard
    int currentMissionIndex() const override { return missionindex; }
    MissionTerms currentMission() const override;
    std::string difficultyName(int tier) const override;

private:
    const Missions* current() const;
    sky::GameObject* findCar();
    void repairCar(sky::GameObject* car);
    void fade(bool in);
    void showThumbnail(bool on);
};

}  // namespace stunts
