/*
 * Gives the reward values their names, as a list for reflection and through a switch for single
 * lookups.
 */
#include "game/ads/RewardType.h"

#include "engine/core/Reflect.h"

std::vector<std::string> sky::EnumNames<stunts::RewardType>::names() {
    // The order follows the enum's values, so GemReward, value 5, stands at index 5.
    return {"None", "Revive", "SkipCheckpoint", "Reward2x", "CoinReward", "GemReward"};
}

namespace stunts {

const char* rewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::None: return "None";
        case RewardType::Revive: return "Revive";
        case RewardType::SkipCheckpoint: return "SkipCheckpoint";
        case RewardType::Reward2x: return "Reward2x";
        case RewardType::CoinReward: return "CoinReward";
        case RewardType::GemReward: return "GemReward";
    }
    return "?";
}

}  // namespace stunts
