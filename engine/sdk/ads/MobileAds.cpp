/*
 * Forwards each call to HouseAds and keeps no state here, so readiness and the pause switch are
 * whatever HouseAds reports at that moment.
 */
#include "engine/sdk/ads/MobileAds.h"

#include "engine/sdk/ads/HouseAds.h"

namespace sky {

void MobileAds::initialize(std::function<void()> onComplete) { HouseAds::initialize(std::move(onComplete)); }
bool MobileAds::isInitialized() { return HouseAds::initialized(); }
void MobileAds::setIosAppPauseOnBackground(bool pause) { HouseAds::setIosAppPauseOnBackground(pause); }
bool MobileAds::iosAppPauseOnBackground() { return HouseAds::iosAppPauseOnBackground(); }

}  // namespace sky
