#include "game/ads/AdRewardManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/frontend/MainMenu.h"
#include "game/level/CanvasManager_.h"

SKY_REGISTER(AdRewardManager) {
    t.field("rewardType", &AdRewardManager::rewardType);
    t.method("RewardMananger", &AdRewardManager::RewardMananger);
    t.method("Rewared", &AdRewardManager::Rewared);
    t.method("FaildReward", &AdRewardManager::FaildReward);
}

void AdRewardManager::awake() {
    if (!RM) RM = this;
}

void AdRewardManager::RewardMananger(bool Rewardstate) {
    if (Rewardstate) Rewared();
    else FaildReward();
}

namespace {
// The screens that grant rewards are reached through their static instances; when the
// screen is not loaded (a menu reward inside a level, a revive outside one) the reward
// is skipped with a log line.
CanvasManager_* levelHud(const char* reward) {
    CanvasManager_* hud = CanvasManager_::instance.get();
    if (!hud) sky::Log::debug(std::string("Reward ") + reward + " skipped: no CanvasManager_ is loaded");
    return hud;
}

MainMenu* mainMenu(const char* reward) {
    MainMenu* menu = MainMenu::instance.get();
    if (!menu) sky::Log::debug(std::string("Reward ") + reward + " skipped: no MainMenu is loaded");
    return menu;
}
}  // namespace

void AdRewardManager::Rewared() {
    const char* name = rewardTypeName(rewardType);
    switch (rewardType) {
        case RewardType::None: break;
        case RewardType::Revive:
        case RewardType::SkipCheckpoint:
        case RewardType::Reward2x:
            if (CanvasManager_* hud = levelHud(name)) hud->RewardPlayer();
            break;
        case RewardType::CoinReward:
            if (MainMenu* menu = mainMenu(name)) menu->AdReward_Coins();
            break;
        case RewardType::GemReward:
            if (MainMenu* menu = mainMenu(name)) menu->AdReward_Gem();
            break;
    }
}

void AdRewardManager::FaildReward() {
    if (rewardType == RewardType::Revive)
        if (CanvasManager_* hud = levelHud("Revive refusal")) hud->DoNotRewardPlayer();
    rewardType = RewardType::None;
}
