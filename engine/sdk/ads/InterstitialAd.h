/*
 * Gives interstitials their public face over AdUnit: callers create one, subscribe to its events
 * and call show(), while each emit override turns a hook of the base class into the matching
 * event. Failure events carry a message.
 */
#pragma once
// An interstitial: a full-screen ad the player may close at any time.
#include <memory>
#include <string>

#include "engine/sdk/ads/AdEvent.h"
#include "engine/sdk/ads/AdUnit.h"

namespace sky {

class InterstitialAd : public AdUnit {
public:
    static std::shared_ptr<InterstitialAd> create(std::string adUnitId);

    // Opens the overlay when loaded; otherwise raises onAdFailedToShow.
    void show() { requestShow(); }

    AdEvent<> onAdLoaded;
    AdEvent<const std::string&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<const std::string&> onAdFailedToShow;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;

protected:
    void emitLoaded() override { onAdLoaded.raise(); }
    void emitFailedToLoad(const std::string& m) override { onAdFailedToLoad.raise(m); }
    void emitOpening() override { onAdOpening.raise(); }
    void emitFailedToShow(const std::string& m) override { onAdFailedToShow.raise(m); }
    void emitClosed() override { onAdClosed.raise(); }
    void emitLeftApplication() override { onAdLeavingApplication.raise(); }
    // An event added to this class must also be cleared in this override, or its handlers stay
    // attached.
    void clearHandlers() override;

private:
    // Private, so create() is the only way in and each instance starts out owned by a shared_ptr.
    explicit InterstitialAd(std::string adUnitId) : AdUnit(AdFormat::Interstitial, std::move(adUnitId)) {}
};

}  // namespace sky
