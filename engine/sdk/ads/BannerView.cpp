/*
 * Builds banners under shared ownership, which HouseAds::load() needs for its weak pointers, and
 * clears their handlers.
 */
#include "engine/sdk/ads/BannerView.h"

namespace sky {

std::shared_ptr<BannerView> BannerView::create(std::string adUnitId, AdSize size, AdPosition position) {
    // std::make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<BannerView>(new BannerView(std::move(adUnitId), size, position));
}

void BannerView::clearHandlers() {
    onAdLoaded.clear();
    onAdFailedToLoad.clear();
    onAdOpening.clear();
    onAdClosed.clear();
    onAdLeavingApplication.clear();
}

}  // namespace sky
