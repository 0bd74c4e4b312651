#pragma once
// What a rewarded video pays for. A screen stores the wanted value in
// AdRewardManager::RM->rewardType before asking for the video; UI bindings pass it by
// name ("Revive").
#include <string>
#include <vector>

namespace stunts {

enum class RewardType { None = 0, Revive = 1, SkipCheckpoint = 2, Reward2x = 3, CoinReward = 4, GemReward = 5 };

const char* rewardTypeName(RewardType type);  // "Revive"; "?" outside the enumeration

}  // namespace stunts

// The value names, visible to every file that reflects a RewardType (fields and method
// arguments); written out rather than with SKY_ENUM so this header stays light.
namespace sky {
template <class E>
struct EnumNames;
template <>
struct EnumNames<stunts::RewardType> {
    static constexpr bool defined = true;
    static std::vector<std::string> names();
};
}  // namespace sky
