/*
 * Creates interstitials and empties their events.
 */
#include "engine/sdk/ads/InterstitialAd.h"

namespace sky {

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string adUnitId) {
    // The private constructor is out of std::make_shared's reach, so the object is allocated here
    // and handed straight to its owner.
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(adUnitId)));
}

void InterstitialAd::clearHandlers() {
    onAdLoaded.clear();
    onAdFailedToLoad.clear();
    onAdOpening.clear();
    onAdFailedToShow.clear();
    onAdClosed.clear();
    onAdLeavingApplication.clear();
}

}  // namespace sky
