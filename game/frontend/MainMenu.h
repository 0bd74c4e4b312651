#pragma once
// The menu hub, on the "Main Menu" object beside CarSelection: the root view's buttons
// (its first child), the panels they open, the video offers and the coin label. The live
// menu is reachable as MainMenu::instance; the reward dispatch grants menu rewards there
// through its receiver registration.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/RewardReceiver.h"
#include "game/ads/RewardType.h"

namespace sky {
class AudioSource;
class Button;
class Material;
class Text;
}  // namespace sky
namespace stunts {

class CarSelection;

class MainMenu : public sky::Component, public RewardReceiver {
    SKY_TYPE(MainMenu, sky::Component)
public:
    static inline sky::Ref<MainMenu> instance;  // the first menu to wake while none is live

    sky::Ref<sky::GameObject> modePanel;
    sky::Ref<sky::GameObject> quitPanel;
    sky::Ref<sky::GameObject> achievementPanel;
    sky::Ref<sky::GameObject> watchVideoCash;
    sky::Ref<sky::GameObject> watchVideoGem;
    sky::Ref<sky::Button> rateButton;  // carries a canvas group
    std::shared_ptr<sky::Material> skyBox;
    sky::Ref<sky::GameObject> SettingPanel;
    sky::Ref<sky::GameObject> ratePlanel;
    sky::Ref<sky::AudioSource> _audio;       // taken on the first frame
    sky::Ref<sky::Text> coinsText;
    sky::Ref<sky::Text> gemsText;
    sky::Ref<CarSelection> carSelection_;    // taken on the first frame

    void awake() override;
    void start() override;

    // The reward dispatch: coins and gems; a refusal grants nothing.
    void grantReward(RewardType reward) override;
    void refuseReward(RewardType reward) override {}

    void Play();
    void Setting();
    void CloseSettPanel();
    void Back();
    void CareerMode();
    void FreeMode(bool freeRoam);
    void TrickMode();
    void achievementbtn_();
    void achieveBackbtn_();
    void QuitPanel();
    void QuitpanelOFF();
    void Applicationquit_();
    void MoreGames();
    void Like();
    void PrivacyPolicy();
    void WatchVideoGem();
    void WatchVideoGemOff();
    void WatchVideoCash();
    void WatchVideoCashOff();
    void WatchVideoGemYes();
    void WatchVideoCashYes();
    void ShowVideoAdsRewarded(RewardType reward);
    void ShowInterstitial();
    void AdReward_Coins();
    void AdReward_Gem();
    void UpdateCoins();

    static constexpr int kVideoCoins = 5000;
    static constexpr int kVideoGems = 1;

private:
    void click();
    // The "Main Menu" object's first child.
    sky::GameObject* rootView() const;
    void setRootView(bool shown);
};

}  // namespace stunts
