#include "game/ads/AdRewardManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/ads/RewardScreens.h"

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

void AdRewardManager::Rewared() {
    const char* name = rewardTypeName(rewardType);
    switch (rewardType) {
        case RewardType::None: break;
        case RewardType::Revive:
        case RewardType::SkipCheckpoint:
        case RewardType::Reward2x: callRewardScreen("CanvasManager_", "RewardPlayer", name); break;
        case RewardType::CoinReward: callRewardScreen("MainMenu", "AdReward_Coins", name); break;
        case RewardType::GemReward: callRewardScreen("MainMenu", "AdReward_Gem", name); break;
    }
}

void AdRewardManager::FaildReward() {
    if (rewardType == RewardType::Revive) callRewardScreen("CanvasManager_", "DoNotRewardPlayer", "Revive refusal");
    rewardType = RewardType::None;
}
