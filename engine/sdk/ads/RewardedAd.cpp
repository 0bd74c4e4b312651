/*
 * Creates rewarded ads under shared ownership, since the constructor is private, and empties their
 * events, the reward event included.
 */
#include "engine/sdk/ads/RewardedAd.h"

namespace sky {

std::shared_ptr<RewardedAd> RewardedAd::create(std::string adUnitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(adUnitId)));
}

void RewardedAd::clearHandlers() {
    onAdLoaded.clear();
    onAdFailedToLoad.clear();
    onAdOpening.clear();
    onAdFailedToShow.clear();
    onUserEarnedReward.clear();
    onAdClosed.clear();
}

}  // namespace sky
