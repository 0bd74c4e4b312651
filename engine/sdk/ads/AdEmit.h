#pragma once
// Inside the SDK only: raises an ad object's events (the backend and the overlay call
// these from events delivered by AdEventQueue).
#include <string>

#include "engine/sdk/ads/AdUnit.h"

namespace sky {

struct AdEmit {
    static void loaded(AdUnit& u) { u.emitLoaded(); }
    static void failedToLoad(AdUnit& u, const std::string& m) { u.emitFailedToLoad(m); }
    static void opening(AdUnit& u) { u.emitOpening(); }
    static void failedToShow(AdUnit& u, const std::string& m) { u.emitFailedToShow(m); }
    static void earnedReward(AdUnit& u, const Reward& r) { u.emitEarnedReward(r); }
    static void leftApplication(AdUnit& u) { u.emitLeftApplication(); }
    static void closed(AdUnit& u) { u.emitClosed(); }
};

}  // namespace sky
