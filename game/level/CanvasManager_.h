#pragma once
// The in-level HUD controller, reached everywhere through its static `instance`. For a
// career level it sets the HUD up on the first frame (a stripped HUD in the first-run
// level), asks the ads facade for interstitials and rewarded videos, and routes a video's
// result to the screen that asked for it (the revive, the double payout, the ring skip).
// In free roam it arranges the HUD for the mission being played, shows the lose popup or
// the win popup with the payout and the difficulty step-up, and puts the car back on the
// course: free at the last ring, or on to the next for a gem or a video.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/frontend/MenuSprite.h"
#include "game/ads/RewardReceiver.h"
#include "game/ads/RewardType.h"
#include "game/vehicle/LevelHud.h"

namespace sky {
class Button;
class GameObject;
class Text;
}  // namespace sky

namespace stunts {

class FadeEffect;
class GameManager;
class LevelComplete;
class LevelManager;
class MobileInput;

class CanvasManager_ : public sky::Component, public RewardReceiver, public LevelHud {
    SKY_TYPE(CanvasManager_, sky::Component)

public:
    static inline sky::Ref<CanvasManager_> instance;  // the first HUD to wake; each scene has one

    sky::Ref<sky::Text> speedTrap_Current;
    sky::Ref<sky::Text> speedTrap_Target;
    sky::Ref<sky::Button> skipbtn;
    sky::Ref<sky::Button> skipBtnPopUp;
    sky::Ref<sky::Button> repairCarBtn;
    sky::Ref<sky::Button> repairCarbtnNoAds;
    sky::Ref<sky::Button> pauseBtn;
    sky::Ref<sky::GameObject> losePopup;
    std::vector<sky::Ref<sky::GameObject>> completePopup;  // by mission type
    std::vector<MenuSprite> missionIcons;                   // by mission type
    sky::Ref<sky::GameObject> collectedObjStats;            // child 0 the icon, child 1 the counter
    sky::Ref<sky::GameObject> speedTrap_Canvas;
    sky::Ref<sky::GameObject> destruction_Canvas;
    sky::Ref<sky::GameObject> scorePopUp_Canvas;
    sky::Ref<sky::GameObject> timer_Canvas;
    sky::Ref<sky::GameObject> race_Canvas;  // a race's place and lap: child 0 and child 1
    sky::Ref<sky::GameObject> skipPopup;
    std::vector<sky::Ref<sky::Text>> rewards;  // by mission type
    std::vector<sky::Ref<sky::Text>> target_;  // by mission type
    sky::Ref<sky::Text> speedTrapList;
    sky::Ref<sky::GameObject> HUD_;
    sky::Ref<sky::GameObject> restartBtn;
    sky::Ref<sky::GameObject> respawnBtn;
    sky::Ref<sky::Component> missionManager_;  // the free-roam mission list (a MissionBoard)
    sky::Ref<MobileInput> mobileInput_;
    sky::Ref<FadeEffect> fadeEffect;
    sky::Ref<LevelManager> levelmanager_;
    sky::Ref<sky::GameObject> car_;
    sky::Ref<GameManager> gameManager;
    sky::Ref<stunts::LevelComplete> levelComplete;

    void awake() override;
    void start() override;

    void ShowInterstitial() override;

    // Free-roam missions.
    void HUDInit(std::string missiontype);
    void GameOver();
    void LevelComplete(LevelManager* levelManager);
    void Updateinfo();
    void SkipButtonDisable();
    void RespawnTocheckpoint();
    void SkipCheckpoint();
    void SkipBtn();
    void SkipPopupOFF();
    void ShowVideoAdsRewarded(RewardType reward);
    // Virtual so a test can watch what the reward dispatch calls.
    virtual void RewardPlayer();
    virtual void DoNotRewardPlayer();

    // The reward dispatch: every HUD reward goes through RewardPlayer, a refusal through
    // DoNotRewardPlayer.
    void grantReward(RewardType reward) override { RewardPlayer(); }
    void refuseReward(RewardType reward) override { DoNotRewardPlayer(); }

    // What the car's controls and the pause panel read.
    sky::Ref<sky::GameObject> destructionCanvas() const override { return destruction_Canvas; }
    sky::Ref<sky::GameObject> timerCanvas() const override { return timer_Canvas; }
    sky::Ref<sky::GameObject> speedTrapCanvas() const override { return speedTrap_Canvas; }

private:
    bool findCourseAndCar();
    void hideTaskPanels();
    void setCounter(const std::string& text);
    void placeCarAtRing(int k, bool turn);
    sky::Routine skipAfterVideo();
};

}  // namespace stunts
