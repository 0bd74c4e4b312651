#include "game/level/CanvasManager_.h"

#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdRewardManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/NoVideoNotice.h"
#include "game/frontend/FadeEffect.h"
#include "game/level/GameManager.h"
#include "game/level/LevelComplete.h"
#include "game/state/Prefs.h"
#include "game/vehicle/MobileInput.h"

namespace stunts {

SKY_REGISTER(CanvasManager_) {
    t.field("speedTrap_Current", &CanvasManager_::speedTrap_Current);
    t.field("speedTrap_Target", &CanvasManager_::speedTrap_Target);
    t.field("skipbtn", &CanvasManager_::skipbtn);
    t.field("skipBtnPopUp", &CanvasManager_::skipBtnPopUp);
    t.field("repairCarBtn", &CanvasManager_::repairCarBtn);
    t.field("repairCarbtnNoAds", &CanvasManager_::repairCarbtnNoAds);
    t.field("pauseBtn", &CanvasManager_::pauseBtn);
    t.field("losePopup", &CanvasManager_::losePopup);
    t.field("speedTrap_Canvas", &CanvasManager_::speedTrap_Canvas);
    t.field("destruction_Canvas", &CanvasManager_::destruction_Canvas);
    t.field("scorePopUp_Canvas", &CanvasManager_::scorePopUp_Canvas);
    t.field("timer_Canvas", &CanvasManager_::timer_Canvas);
    t.field("skipPopup", &CanvasManager_::skipPopup);
    t.field("HUD_", &CanvasManager_::HUD_);
    t.field("restartBtn", &CanvasManager_::restartBtn);
    t.field("respawnBtn", &CanvasManager_::respawnBtn);
    t.field("mobileInput_", &CanvasManager_::mobileInput_);
    t.field("fadeEffect", &CanvasManager_::fadeEffect);
    t.field("car_", &CanvasManager_::car_);
    t.field("gameManager", &CanvasManager_::gameManager);
    t.field("levelComplete", &CanvasManager_::levelComplete);
    t.method("ShowInterstitial", &CanvasManager_::ShowInterstitial);
    t.method("ShowVideoAdsRewarded", &CanvasManager_::ShowVideoAdsRewarded);
    t.method("RewardPlayer", &CanvasManager_::RewardPlayer);
    t.method("DoNotRewardPlayer", &CanvasManager_::DoNotRewardPlayer);
}

namespace {
template <class T>
void show(const sky::Ref<T>& r, bool on) {
    if constexpr (std::is_same_v<T, sky::GameObject>) {
        if (sky::GameObject* g = r.get()) g->setActive(on);
    } else {
        if (T* c = r.get()) c->gameObject().setActive(on);
    }
}
}  // namespace

// The HUD of the previous scene is gone by the time the next one wakes, so the first
// registration is this scene's HUD. The reward dispatch and the car's controls get the
// same HUD through their own handles.
void CanvasManager_::awake() {
    if (!instance) {
        instance = this;
        AdRewardManager::levelHudReceiver = this;
        LevelHud::registered = this;
    }
}

void CanvasManager_::start() {
    show(respawnBtn, false);
    show(skipbtn, false);
    show(restartBtn, true);
    if (!fadeEffect) fadeEffect = sky::GameObject::findObjectOfType<FadeEffect>();
    if (Prefs::getInt("IsFirstTime", 0) == 0) {
        // The first-run level: repair without an advert, and no pause.
        show(repairCarBtn, false);
        show(repairCarbtnNoAds, true);
        show(pauseBtn, false);
    }
}

void CanvasManager_::ShowInterstitial() {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) {
        sky::Log::debug("Adsmanager is Null");
        return;
    }
    ads->ShowInterstitial();
}

void CanvasManager_::ShowVideoAdsRewarded(RewardType reward) {
    AdRewardManager* rm = AdRewardManager::RM.get();
    AdsManager* ads = AdsManager::instance.get();
    if (!rm || !ads) sky::Log::debug(std::string("No ads object; the ") + rewardTypeName(reward) + " video is not shown");
    if (!rm || !ads || !ads->HasRewardedVideo()) {
        // A button of the HUD itself (a ring skip): the line shows on the HUD's canvas.
        sky::Transform* canvas = transform().find("Canvas");
        NoVideoNotice::show(canvas ? canvas->gameObject() : gameObject());
        return;
    }
    rm->rewardType = reward;
    ads->ShowRewardedVideo();
}

void CanvasManager_::RewardPlayer() {
    AdRewardManager* rm = AdRewardManager::RM.get();
    if (!rm) return;
    switch (rm->rewardType) {
        case RewardType::Revive:
            if (GameManager* gm = gameManager.get()) gm->Revive_Reward();
            else sky::Log::warning("Revive reward: this HUD has no GameManager");
            break;
        case RewardType::Reward2x:
            if (LevelComplete* lc = levelComplete.get()) lc->Reward2X();
            else sky::Log::warning("Double reward: this HUD has no level-complete popup");
            break;
        case RewardType::SkipCheckpoint:
            sky::Log::debug("Skip reward: there is no mission running in this level");
            break;
        default: break;  // coin and gem videos belong to the menu
    }
}

void CanvasManager_::DoNotRewardPlayer() {
    if (GameManager* gm = gameManager.get()) gm->Revive_DoNotReward();
    else sky::Log::warning("Revive refusal: this HUD has no GameManager");
}

}  // namespace stunts
