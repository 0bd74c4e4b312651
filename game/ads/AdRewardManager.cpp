/*
 * Turns the outcome of a rewarded video into a grant or a refusal on the screen that owns the
 * reward. RewardMananger takes the outcome and picks Rewared or FaildReward. Both work from the
 * shared rewardType slot, so a screen has to fill it before the outcome arrives. They reach the
 * screen through the static receiver handles and call it by the RewardReceiver interface.
 */
#include "game/ads/AdRewardManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/ads/RewardReceiver.h"

namespace stunts {

SKY_REGISTER(AdRewardManager) {
    t.field("rewardType", &AdRewardManager::rewardType);
    t.method("RewardMananger", &AdRewardManager::RewardMananger);
    t.method("Rewared", &AdRewardManager::Rewared);
    t.method("FaildReward", &AdRewardManager::FaildReward);
}

void AdRewardManager::awake() {
    // A dispatcher that wakes while RM is set leaves it alone, so its own rewardType is not the
    // slot callers reach through RM.
    if (!RM) RM = this;
}

void AdRewardManager::RewardMananger(bool Rewardstate) {
    if (Rewardstate) Rewared();
    else FaildReward();
}

namespace {
// The screens that grant rewards are reached through their registrations; when the
// screen is not loaded (a menu reward inside a level, a revive outside one) the reward
// is skipped with a log line.
RewardReceiver* receiver(const sky::Ref<sky::Component>& screen, const char* reward, const char* screenClass) {
    // The handle is typed as a plain component, so this casts across to the receiver interface.
    // The result is null for an empty handle and also for a component that is no RewardReceiver.
    auto* r = dynamic_cast<RewardReceiver*>(screen.get());
    if (!r) sky::Log::debug(std::string("Reward ") + reward + " skipped: no " + screenClass + " is loaded");
    return r;
}

RewardReceiver* levelHud(const char* reward) {
    return receiver(AdRewardManager::levelHudReceiver, reward, "CanvasManager_");
}

RewardReceiver* mainMenu(const char* reward) { return receiver(AdRewardManager::menuReceiver, reward, "MainMenu"); }
}  // namespace

void AdRewardManager::Rewared() {
    const char* name = rewardTypeName(rewardType);
    switch (rewardType) {
        case RewardType::None: break;
        case RewardType::Revive:
        case RewardType::SkipCheckpoint:
        case RewardType::Reward2x:
            if (RewardReceiver* hud = levelHud(name)) hud->grantReward(rewardType);
            break;
        case RewardType::CoinReward:
        case RewardType::GemReward:
            if (RewardReceiver* menu = mainMenu(name)) menu->grantReward(rewardType);
            break;
    }
}

void AdRewardManager::FaildReward() {
    // Of the reward types only a revive is refused on screen. This has to come before the reset
    // below, because the call passes rewardType on.
    if (rewardType == RewardType::Revive)
        if (RewardReceiver* hud = levelHud("Revive refusal")) hud->refuseReward(rewardType);
    rewardType = RewardType::None;
}

}  // namespace stunts
