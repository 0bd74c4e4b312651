#pragma once
// A banner: a strip at the top or bottom of the screen, shown once loaded until hidden
// or destroyed. Tapping it opens the advertiser's page (opening, leaving the
// application, closed on return).
#include <memory>
#include <string>

#include "engine/sdk/ads/AdEvent.h"
#include "engine/sdk/ads/AdUnit.h"

namespace sky {

class BannerView : public AdUnit {
public:
    static std::shared_ptr<BannerView> create(std::string adUnitId, AdSize size, AdPosition position);

    void show() { visible_ = true; }
    void hide() { visible_ = false; }
    bool isVisible() const { return visible_; }
    bool onScreen() const { return visible_ && isLoaded(); }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    AdEvent<> onAdLoaded;
    AdEvent<const std::string&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;

protected:
    void emitLoaded() override { onAdLoaded.raise(); }
    void emitFailedToLoad(const std::string& m) override { onAdFailedToLoad.raise(m); }
    void emitOpening() override { onAdOpening.raise(); }
    void emitClosed() override { onAdClosed.raise(); }
    void emitLeftApplication() override { onAdLeavingApplication.raise(); }
    void clearHandlers() override;

private:
    BannerView(std::string adUnitId, AdSize size, AdPosition position)
        : AdUnit(AdFormat::Banner, std::move(adUnitId)), size_(size), position_(position) {}
    AdSize size_;
    AdPosition position_;
    bool visible_ = true;
};

}  // namespace sky
