/*
 * Pays and records a win as soon as the popup is enabled, then waits for a button. onEnable() has
 * to run first: it fills the mode numbers that NextLevel() uses and the rewardAmount that
 * Reward2X() pays again. Coins, unlocks and the selected level live in Prefs, which carries them
 * over to the next scene.
 */
#include "game/level/LevelComplete.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/NoVideoNotice.h"
#include "game/ads/RewardType.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/FBAnalytics.h"
#include "game/analytics/InitAppAnalytics.h"
#include "game/level/CanvasManager_.h"
#include "game/level/GameManager.h"
#include "game/level/MenuLoader.h"
#include "game/state/ModeLookup.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(LevelComplete) {
    t.field("cash2X_Btn", &LevelComplete::cash2X_Btn);
    t.field("nextLevel_Btn", &LevelComplete::nextLevel_Btn);
    t.field("gameManager_", &LevelComplete::gameManager_);
    t.field("rewardAmount", &LevelComplete::rewardAmount);
    t.field("modeValue", &LevelComplete::modeValue);
    t.field("modeLimit", &LevelComplete::modeLimit);
    t.field("modename", &LevelComplete::modename);
    t.field("rewardText", &LevelComplete::rewardText);
    t.method("cash2x", &LevelComplete::cash2x);
    t.method("Reward2X", &LevelComplete::Reward2X);
    t.method("NextLevel", &LevelComplete::NextLevel);
    t.method("RestartLevel", &LevelComplete::RestartLevel);
    t.method("GoToHome", &LevelComplete::GoToHome);
}

void LevelComplete::onEnable() {
    modename = Prefs::getString("ModeSelected", "");
    ModeLookup::apply(modename, modeValue, modeLimit);
    // NextLevel(), RestartLevel() and GoToHome() each set the scale back to 1 before they load a
    // scene.
    sky::Time::setTimeScale(0);
    rewardAmount = kLevelReward;
    if (rewardText) showReward();

    // Unlock: only a win of the highest open level opens the next one.
    const std::string unlockKey = ModeLookup::unlockKey(modename);
    int opened = Prefs::getInt(unlockKey, 1);
    int selected = Prefs::getInt("LevelSelected", 1);
    // With modeValue 0 and 3 levels open, winning build index 5 gives 5 - 2 == 0 + 3 and opens
    // level 4. Replaying index 4 gives 2, so nothing changes. The clamp keeps the count within
    // modeLimit.
    if (selected - 2 == modeValue + opened) Prefs::setInt(unlockKey, std::clamp(opened + 1, 0, modeLimit));

    int level = ModeLookup::levelNumberInMode(selected, modeValue);
    std::string n = std::to_string(level);
    AnalyticsManager::LogProgressionEvents(2, modename, n);
    InitAppAnalytics::LogAppAnalyticsEvent("LevelComplete", modename, n);
    FBAnalytics::LogLevelEvent(level, "LevelComplete", modename);
    FBAnalytics::LogAchieveLevelEvent(n, modename);

    Prefs::addInt("Coins", rewardAmount);  // every win pays, replays included
    if (sky::SceneManager::activeScene().buildIndex() == ModeLookup::kLastCareerBuildIndex && nextLevel_Btn)
        nextLevel_Btn->gameObject().setActive(false);
}

void LevelComplete::showReward() { rewardText->setText(std::to_string(rewardAmount)); }

// Only asks for the video; the coins are paid in Reward2X().
void LevelComplete::cash2x() {
    // Time stands still here, so the button's greying never ran: say there is no video.
    if (!NoVideoNotice::videoReadyOrNotice(gameObject())) return;
    if (CanvasManager_* hud = CanvasManager_::instance.get()) hud->ShowVideoAdsRewarded(RewardType::Reward2x);
    else sky::Log::warning("LevelComplete: no CanvasManager_ to ask for the video");
}

// onEnable() has already paid 2000, so this pays the same 2000 again and shows 4000. The doubling
// must follow the payment, or the player would get 6000 in all.
void LevelComplete::Reward2X() {
    if (cash2X_Btn) cash2X_Btn->gameObject().setActive(false);  // one double per popup
    Prefs::addInt("Coins", rewardAmount);
    rewardAmount *= 2;
    if (rewardText) showReward();
    else sky::Log::warning("LevelComplete: no reward text to show the doubled reward");
}

// With modeLimit 10, index 11 leads to 12, and 12 stays at 12.
int LevelComplete::nextLevelIndex(int levelSelected, int modeLimit) {
    return std::max(1, std::min(levelSelected + 1, modeLimit + 2));
}

void LevelComplete::NextLevel() {
    sky::Time::setTimeScale(1);
    int selected = Prefs::getInt("LevelSelected", 1);
    sky::Log::debug("Level Selected Is : " + std::to_string(selected));
    int next = nextLevelIndex(selected, modeLimit);
    // Stored before the load, because GameManager::awake() in the new scene reads it for the level
    // number.
    Prefs::setInt("LevelSelected", next);
    sky::Log::debug("Level Selected Is after: " + std::to_string(next));
    sky::SceneManager::loadScene(next);
}

void LevelComplete::RestartLevel() {
    sky::Time::setTimeScale(1);
    sky::SceneManager::loadScene(sky::SceneManager::activeScene().buildIndex());
}

void LevelComplete::GoToHome() {
    sky::Time::setTimeScale(1);
    loadThroughLoadingCanvas(kMainMenuBuildIndex);
}

}  // namespace stunts
