/*
 * Ties the house-ads backend to the life of a game loop: construction starts a run, each frame
 * ticks it and destruction shuts it down.
 */
#include "engine/sdk/ads/AdsSystem.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/render/Overlay.h"
#include "engine/sdk/ads/AdsOverlay.h"
#include "engine/sdk/ads/HouseAds.h"

namespace sky {
namespace {
[[maybe_unused]] const bool registered = [] {
    EngineSystem::registerFactory(750, "ads", [](const LoopOptions& o) { return std::make_unique<AdsSystem>(o); });
    return true;
}();
}  // namespace

AdsSystem::AdsSystem(const LoopOptions& options) {
    HouseAds::startRun(!options.headless);
    // A headless run leaves overlayId_ at 0, which tells the destructor that there is no drawer to
    // remove.
    if (!options.headless) overlayId_ = Overlay::add(kOverlayOrder, AdsOverlay::draw);
}

// Pending events may call into the game's components; none may outlive the loop.
AdsSystem::~AdsSystem() {
    if (overlayId_) Overlay::remove(overlayId_);
    HouseAds::shutdown();
}

void AdsSystem::beginFrame() { HouseAds::tick(Time::unscaledTime(), Time::unscaledDeltaTime()); }

}  // namespace sky
