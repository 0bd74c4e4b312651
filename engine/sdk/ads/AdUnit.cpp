/*
 * Ad objects hold no load or show logic of their own: both are passed to the house-ads backend,
 * which moves their state on.
 */
#include "engine/sdk/ads/AdUnit.h"

#include "engine/sdk/ads/HouseAds.h"

namespace sky {

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Banner: return "banner";
    }
    return "?";
}

void AdUnit::loadAd(const AdRequest& request) { HouseAds::load(*this, request); }

void AdUnit::requestShow() { HouseAds::show(*this); }

void AdUnit::destroy() {
    if (state_ == AdState::Destroyed) return;
    // Destroyed is set first: it makes a second call do nothing and takes a loaded banner off the
    // screen, since onScreen() needs Loaded.
    state_ = AdState::Destroyed;
    clearHandlers();
    HouseAds::cancel(*this);
}

std::string AdUnit::toString() const {
    const char* kind = format_ == AdFormat::Interstitial ? "InterstitialAd"
                       : format_ == AdFormat::Rewarded   ? "RewardedAd"
                                                         : "BannerView";
    return std::string(kind) + "(" + adUnitId_ + ")";
}

}  // namespace sky
