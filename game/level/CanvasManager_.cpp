/*
 * Runs the in-level HUD through two separate flows. For videos, a request stores its reward type
 * in AdRewardManager, and RewardPlayer later reads that type back to choose the revive, the double
 * payout or the ring skip. For free-roam missions, HUDInit picks the running course and sets up
 * the buttons and the counter, Updateinfo refreshes the counter, and GameOver or LevelComplete
 * closes the mission. Respawn and skip share findCourseAndCar and placeCarAtRing, with the
 * course's collectedRings deciding which ring the car goes to. Most scene references are checked
 * before use, so a HUD lacking a panel or button still works.
 */
#include "game/level/CanvasManager_.h"

#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/MenuSpriteField.h"
#include "game/ads/AdRewardManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/NoVideoNotice.h"
#include "game/frontend/FadeEffect.h"
#include "game/level/GameManager.h"
#include "game/level/LevelComplete.h"
#include "game/level/LevelManager.h"
#include "game/level/MissionBoard.h"
#include "game/level/PickUp.h"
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
    t.field("completePopup", &CanvasManager_::completePopup);
    t.field("missionIcons", &CanvasManager_::missionIcons);
    t.field("collectedObjStats", &CanvasManager_::collectedObjStats);
    t.field("speedTrap_Canvas", &CanvasManager_::speedTrap_Canvas);
    t.field("destruction_Canvas", &CanvasManager_::destruction_Canvas);
    t.field("scorePopUp_Canvas", &CanvasManager_::scorePopUp_Canvas);
    t.field("timer_Canvas", &CanvasManager_::timer_Canvas);
    t.field("race_Canvas", &CanvasManager_::race_Canvas);
    t.field("skipPopup", &CanvasManager_::skipPopup);
    t.field("rewards", &CanvasManager_::rewards);
    t.field("target_", &CanvasManager_::target_);
    t.field("speedTrapList", &CanvasManager_::speedTrapList);
    t.field("HUD_", &CanvasManager_::HUD_);
    t.field("restartBtn", &CanvasManager_::restartBtn);
    t.field("respawnBtn", &CanvasManager_::respawnBtn);
    t.field("missionManager_", &CanvasManager_::missionManager_);
    t.field("mobileInput_", &CanvasManager_::mobileInput_);
    t.field("fadeEffect", &CanvasManager_::fadeEffect);
    t.field("levelmanager_", &CanvasManager_::levelmanager_);
    t.field("car_", &CanvasManager_::car_);
    t.field("gameManager", &CanvasManager_::gameManager);
    t.field("levelComplete", &CanvasManager_::levelComplete);
    t.method("ShowInterstitial", &CanvasManager_::ShowInterstitial);
    t.method("ShowVideoAdsRewarded", &CanvasManager_::ShowVideoAdsRewarded);
    t.method("RewardPlayer", &CanvasManager_::RewardPlayer);
    t.method("DoNotRewardPlayer", &CanvasManager_::DoNotRewardPlayer);
    t.method("HUDInit", &CanvasManager_::HUDInit);
    t.method("GameOver", &CanvasManager_::GameOver);
    t.method("LevelComplete", &CanvasManager_::LevelComplete);
    t.method("Updateinfo", &CanvasManager_::Updateinfo);
    t.method("SkipButtonDisable", &CanvasManager_::SkipButtonDisable);
    t.method("RespawnTocheckpoint", &CanvasManager_::RespawnTocheckpoint);
    t.method("SkipCheckpoint", &CanvasManager_::SkipCheckpoint);
    t.method("SkipBtn", &CanvasManager_::SkipBtn);
    t.method("SkipPopupOFF", &CanvasManager_::SkipPopupOFF);
}

namespace {
// Switches the object behind a reference on or off, and skips an empty reference. A GameObject is
// switched directly, while for a component such as a Button it is the object owning it that is
// switched, so the whole button disappears and not just its behaviour.
template <class T>
void show(const sky::Ref<T>& r, bool on) {
    if constexpr (std::is_same_v<T, sky::GameObject>) {
        if (sky::GameObject* g = r.get()) g->setActive(on);
    } else {
        if (T* c = r.get()) c->gameObject().setActive(on);
    }
}
void show(sky::GameObject* g, bool on) {
    if (g) g->setActive(on);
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
    // A missing key reads as 0, so a player with no saved value gets the first-run layout.
    // Anything other than 0 leaves the repair and pause buttons as the scene set them.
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

// Starts a rewarded video, or shows a notice when either ads object is missing or no video is
// ready. The notice path returns before the reward type is stored, so a failed request leaves the
// earlier type untouched.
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
    // The type has to be stored before the video starts, because RewardPlayer gets no argument and
    // learns what to pay only from this field.
    rm->rewardType = reward;
    ads->ShowRewardedVideo();
}

// Pays out according to the type stored by the last request. Without an AdRewardManager there is
// no type to read, so nothing is paid.
void CanvasManager_::RewardPlayer() {
    AdRewardManager* rm = AdRewardManager::RM.get();
    if (!rm) return;
    switch (rm->rewardType) {
        case RewardType::Revive:
            if (GameManager* gm = gameManager.get()) gm->Revive_Reward();
            else sky::Log::warning("Revive reward: this HUD has no GameManager");
            break;
        case RewardType::Reward2x:
            // The namespace is spelled out because inside this class the plain name LevelComplete
            // means the member function, not the popup's type.
            if (stunts::LevelComplete* lc = levelComplete.get()) lc->Reward2X();
            else sky::Log::warning("Double reward: this HUD has no level-complete popup");
            break;
        case RewardType::SkipCheckpoint:
            // Either a running course or one remembered from HUDInit is enough to start the skip;
            // the coroutine looks the course up again after its wait.
            if (runningCourse() || levelmanager_) startCoroutine(skipAfterVideo());
            else sky::Log::debug("Skip reward: there is no mission running in this level");
            break;
        default: break;  // coin and gem videos belong to the menu
    }
}

// ---- free-roam missions ----

namespace {
// Bounds-checked lookup for the lists indexed by mission type. A negative index, one past the end
// or an empty entry gives null, which show and setText both ignore.
template <class T>
T* at(const std::vector<sky::Ref<T>>& list, int i) {
    return i >= 0 && i < (int)list.size() ? list[i].get() : nullptr;
}
void setText(sky::Text* t, const std::string& s) {
    if (t) t->setText(s);
}
// Both numbers leave out one ring: with collectedRings at 4 and 9 rings on the course the text is
// "3/8". Without a course it is "0/0".
std::string countOf(const LevelManager* lm) {
    if (!lm) return "0/0";
    return std::to_string(lm->collectedRings - 1) + "/" + std::to_string(lm->ringCount() - 1);
}
}  // namespace

// Writes to the Text on child 1 of the stats object; if the object, the child or its Text is
// missing, the call does nothing.
void CanvasManager_::setCounter(const std::string& text) {
    sky::GameObject* stats = collectedObjStats.get();
    setText(stats && stats->child(1) ? stats->child(1)->getComponent<sky::Text>() : nullptr, text);
}

void CanvasManager_::hideTaskPanels() {
    show(timer_Canvas, false);
    show(destruction_Canvas, false);
    show(scorePopUp_Canvas, false);
    show(speedTrap_Canvas, false);
    show(race_Canvas, false);
}

// Arranges the HUD for the named mission. The three names must match exactly, including the
// spelling "Time Trail", since any other string takes the last branch and puts the HUD back to
// free driving.
void CanvasManager_::HUDInit(std::string missiontype) {
    // Replaces the remembered course on each call, so the counter and the skip button follow the
    // mission now starting and not the one before it.
    levelmanager_ = runningCourse();
    LevelManager* lm = levelmanager_.get();
    // The counter's starting text, with the same one-ring reduction as countOf: a course of 9
    // rings gives "0/8".
    const std::string none = "0/" + std::to_string(lm ? lm->ringCount() - 1 : 0);
    if (missiontype == "Time Trail") {
        show(collectedObjStats, true);
    } else if (missiontype == "Race") {
        // Back to the last gate when the car is lost; no skipping a gate in a race.
        show(restartBtn, false);
        show(respawnBtn, true);
        show(collectedObjStats, false);
        show(skipbtn, false);
    } else if (missiontype == "Stunt") {
        show(restartBtn, false);
        show(respawnBtn, true);
        show(collectedObjStats, true);
        show(skipbtn, true);
    } else {
        // Free driving again.
        show(restartBtn, true);
        show(respawnBtn, false);
        setText(speedTrapList.get(), "");
        show(HUD_, true);
        hideTaskPanels();
        setCounter(none);
        show(collectedObjStats, false);
        show(skipbtn, false);
        return;
    }
    // Only the three mission types get here, as free driving has returned above. The icon is
    // changed only if the mission type falls inside missionIcons; otherwise the old sprite stays.
    if (MissionBoard* board = MissionBoard::of(missionManager_)) {
        int type = board->currentMission().missionType;
        sky::GameObject* stats = collectedObjStats.get();
        sky::GameObject* icon = stats ? stats->child(0) : nullptr;
        auto* img = icon ? icon->getComponent<sky::Image>() : nullptr;
        if (img && type >= 0 && type < (int)missionIcons.size()) img->setSprite(missionIcons[type].asset);
    }
    setCounter(none);
}

// Ends a lost mission: the lose popup replaces the HUD and task panels, the touch controls are
// reset, and an interstitial is requested last.
void CanvasManager_::GameOver() {
    show(losePopup, true);
    hideTaskPanels();
    show(HUD_, false);
    if (MobileInput* input = mobileInput_.get()) input->InputResetter();
    ShowInterstitial();
}

// Ends a won mission by showing the popup for its type, paying the coins, recording the win and
// raising the mission's tier. The board supplies the terms and the tier, so without one it returns
// before touching the screen or the saved values.
void CanvasManager_::LevelComplete(LevelManager* levelManager) {
    MissionBoard* board = MissionBoard::of(missionManager_);
    if (!board) {
        sky::Log::warning("CanvasManager_.LevelComplete: this HUD has no mission manager; nothing is paid");
        return;
    }
    // The caller's course comes first; the one remembered by HUDInit is used when null is passed.
    // Both may be null, and the texts below then fall back to zero counts.
    LevelManager* lm = levelManager ? levelManager : levelmanager_.get();
    const MissionTerms m = board->currentMission();
    const int i = board->currentMissionIndex();
    const int t = MissionBoard::tier(i);
    // Pay grows with the tier, which counts from 0: a reward of 200 pays 200 at tier 0 and 600 at
    // tier 2. The tier was read above, before it is raised further down, so this win is paid at
    // the tier it was played on.
    const int pay = m.reward * (t + 1);
    hideTaskPanels();
    show(HUD_, false);
    show(at(completePopup, m.missionType), true);
    Prefs::addInt("Coins", pay);
    Prefs::addFloat("EarnCash", (float)pay);
    setText(at(rewards, m.missionType), std::to_string(pay));
    switch (m.missionType) {
        case MissionBoard::kMissionTypeStunt:
            setText(at(target_, m.missionType), countOf(lm));
            Prefs::addFloat("Stunt", 1.0f);
            break;
        case MissionBoard::kMissionTypeTimeTrial:
            setText(at(target_, m.missionType), countOf(lm));
            Prefs::addFloat("TimeTrial" + board->difficultyName(t), 1.0f);
            break;
        case MissionBoard::kMissionTypeDestruction:
            // The destruction goal rises by 5 for each tier, so a target of 10 reads as 20 at tier
            // 2. Unlike the ring counter, the collected number is shown without taking one off.
            setText(at(target_, m.missionType),
                    std::to_string(lm ? lm->collectedRings : 0) + "/" + std::to_string(m.target + t * 5));
            Prefs::addFloat("Destruction" + board->difficultyName(t), 1.0f);
            break;
        default: break;
    }
    // This win was paid at the old tier; the next run is harder, up to the top tier.
    if (t < MissionBoard::kTopTier) Prefs::setInt(MissionBoard::tierKey(i), t + 1);
    if (MobileInput* input = mobileInput_.get()) input->InputResetter();
    ShowInterstitial();
}

// Redraws the counter from the remembered course, or from the running one if HUDInit has not
// stored any. With neither, the old text stays.
void CanvasManager_::Updateinfo() {
    if (LevelManager* lm = levelmanager_ ? levelmanager_.get() : runningCourse()) setCounter(countOf(lm));
}

// Hides the skip button once the course reports everything counted. It never shows the button
// again; that is left to HUDInit.
void CanvasManager_::SkipButtonDisable() {
    LevelManager* lm = levelmanager_ ? levelmanager_.get() : runningCourse();
    if (lm && lm->allCounted()) show(skipbtn, false);
}

// Fills in the course and the car if they are not yet known, and returns true only when both are.
// The running course is preferred, and the scene-wide search is used only when none is running.
// Callers must check the result before using levelmanager_.
bool CanvasManager_::findCourseAndCar() {
    if (!levelmanager_) levelmanager_ = runningCourse();
    if (!levelmanager_) levelmanager_ = sky::GameObject::findObjectOfType<LevelManager>();
    if (!car_) car_ = sky::GameObject::findWithTag("Car");
    if (!levelmanager_ || !car_) {
        sky::Log::debug("No mission course or no car to put back on the course");
        return false;
    }
    return true;
}

// The car stands at ring k with that ring's facing, turned about the vertical when asked.
void CanvasManager_::placeCarAtRing(int k, bool turn) {
    LevelManager* lm = levelmanager_.get();
    sky::GameObject* car = car_.get();
    // A ring index outside 0 to ringCount() - 1 leaves the car where it is, which callers rely on
    // when no ring is left ahead.
    if (!lm || !car || k < 0 || k >= lm->ringCount()) return;
    car->transform().setPosition(lm->ringPosition[k]);
    // The facing comes from a separate list that may be shorter than the positions or have empty
    // entries; in that case the car keeps its own rotation.
    if (k < (int)lm->ringsobject.size() && lm->ringsobject[k])
        car->transform().setRotation(lm->ringsobject[k]->transform().rotation());
    if (turn) car->transform().rotate({0.0f, 180.0f, 0.0f}, true);
    // Clears both speeds so that the car does not carry its old motion or spin away from the ring.
    if (auto* body = car->getComponent<sky::Rigidbody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
}

// Repairs the car and puts it back on the course for free. With collectedRings at 3 it stands at
// ring 2, turned round; with 0 or 1 it stands at ring 0 without the turn.
void CanvasManager_::RespawnTocheckpoint() {
    if (!findCourseAndCar()) return;
    if (MobileInput* input = mobileInput_.get()) input->RepairCar();
    int k = levelmanager_->collectedRings;
    if (k >= 2) placeCarAtRing(k - 1, true);
    else placeCarAtRing(0, false);
}

// Moves the car on to ring collectedRings for one gem. With no gems it only opens the skip popup,
// and the gem is taken after the course, the car and a remaining ring have been confirmed.
void CanvasManager_::SkipCheckpoint() {
    if (Prefs::getInt("Gems", 0) <= 0) {
        show(skipPopup, true);
        return;
    }
    if (!findCourseAndCar()) return;
    int k = levelmanager_->collectedRings;
    if (k >= levelmanager_->ringCount()) return;  // nothing left to skip to: no gem is taken
    if (MobileInput* input = mobileInput_.get()) input->RepairCar();
    placeCarAtRing(k, true);
    Prefs::addInt("Gems", -1);
    SkipButtonDisable();
}

void CanvasManager_::SkipBtn() { ShowVideoAdsRewarded(RewardType::SkipCheckpoint); }

void CanvasManager_::SkipPopupOFF() { show(skipPopup, false); }

// The skip paid for by a video: it moves the car as SkipCheckpoint does but takes no gem. The
// course and car are looked up after the 0.1 second wait, and the popup is closed even when they
// are not found.
sky::Routine CanvasManager_::skipAfterVideo() {
    co_await sky::WaitForSeconds(0.1f);
    if (findCourseAndCar()) {
        int k = levelmanager_->collectedRings;
        if (MobileInput* input = mobileInput_.get()) input->RepairCar();
        placeCarAtRing(k, true);
        SkipButtonDisable();
    }
    SkipPopupOFF();
}

// Does not look at the stored reward type: each refusal goes to the GameManager's revive handling.
void CanvasManager_::DoNotRewardPlayer() {
    if (GameManager* gm = gameManager.get()) gm->Revive_DoNotReward();
    else sky::Log::warning("Revive refusal: this HUD has no GameManager");
}

}  // namespace stunts
