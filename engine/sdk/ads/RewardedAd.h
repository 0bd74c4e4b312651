#pragma once
// A rewarded ad: full screen, pays out (user earned reward) when watched to the end of
// its countdown, then closes when the player closes it.
#include <memory>
#include <string>

#include "engine/sdk/ads/AdEvent.h"
#include "engine/sdk/ads/AdUnit.h"

namespace sky {

class RewardedAd : public AdUnit {
public:
    static std::shared_ptr<RewardedAd> create(std::string adUnitId);

    // Opens the overlay when loaded; otherwise raises onAdFailedToShow.
    void show() { requestShow(); }

    AdEvent<> onAdLoaded;
    AdEvent<const std::string&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<const std::string&> onAdFailedToShow;
    AdEvent<const Reward&> onUserEarnedReward;
    AdEvent<> onAdClosed;

protected:
    void emitLoaded() override { onAdLoaded.raise(); }
    void emitFailedToLoad(const std::string& m) override { onAdFailedToLoad.raise(m); }
    void emitOpening() override { onAdOpening.raise(); }
    void emitFailedToShow(const std::string& m) override { onAdFailedToShow.raise(m); }
    void emitEarnedReward(const Reward& r) override { onUserEarnedReward.raise(r); }
    void emitClosed() override { onAdClosed.raise(); }
    void clearHandlers() override;

private:
    explicit RewardedAd(std::string adUnitId) : AdUnit(AdFormat::Rewarded, std::move(adUnitId)) {}
};

}  // namespace sky
