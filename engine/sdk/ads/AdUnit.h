#pragma once
// What the three ad objects share: an ad-unit id, a load that completes (or fails) after
// the backend's latency, and the request it was loaded with. Ad objects are created with
// their type's create() and held by std::shared_ptr; dropping the last pointer cancels a
// load still in flight, but an ad on screen stays alive until the player closes it.
// Call them on the main thread; their events are raised there too.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/ads/AdRequest.h"
#include "engine/sdk/ads/AdTypes.h"

namespace sky {

enum class AdState {
    Idle,       // created, or its load failed
    Loading,
    Loaded,
    Showing,    // on screen
    Used,       // shown (or its show failed); load it again to show again
    Destroyed,
};

class AdUnit : public std::enable_shared_from_this<AdUnit> {
public:
    virtual ~AdUnit() = default;
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    AdFormat format() const { return format_; }
    AdState state() const { return state_; }
    bool isLoaded() const { return state_ == AdState::Loaded; }

    // Starts a load; a load already in flight is superseded. Before the SDK finished
    // initialising, the load waits for it.
    void loadAd(const AdRequest& request);
    // No more events; a load in flight is dropped.
    void destroy();

    const std::optional<AdRequest>& lastRequest() const { return lastRequest_; }
    std::string toString() const;  // "InterstitialAd(unit id)"

protected:
    AdUnit(AdFormat format, std::string adUnitId) : format_(format), adUnitId_(std::move(adUnitId)) {}

    // The backend's events; each ad type raises those it offers.
    virtual void emitLoaded() {}
    virtual void emitFailedToLoad(const std::string& message) {}
    virtual void emitOpening() {}
    virtual void emitFailedToShow(const std::string& message) {}
    virtual void emitEarnedReward(const Reward& reward) {}
    virtual void emitClosed() {}
    virtual void emitLeftApplication() {}
    virtual void clearHandlers() = 0;

    void requestShow();  // full-screen formats

private:
    friend class HouseAds;
    friend class AdsOverlay;
    friend struct AdEmit;
    AdFormat format_;
    std::string adUnitId_;
    AdState state_ = AdState::Idle;
    uint64_t loadTicket_ = 0;  // the load in flight; older completions are stale
    std::optional<AdRequest> lastRequest_;
};

}  // namespace sky
