#pragma once
// The backend behind the ads SDK: the game's own house ads. Initialisation and loads
// complete after the latencies of the settings; a load with an empty ad-unit id, or any
// load while the settings say loads fail, fails with a message; a shown ad opens the
// full-screen overlay (AdsOverlay). Everything advances in tick(), which the ads system
// calls at the start of each frame on the main thread.
//
// Tests and scenarios steer it: scriptNextShow(Complete | Close | Fail) decides how the
// next full-screen ads end (headless runs default to Complete: watched to the end, then
// closed), setLoadsFail switches load failures, and the counters tell what happened.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/sdk/ads/AdRequest.h"
#include "engine/sdk/ads/AdTypes.h"
#include "engine/sdk/ads/AdsSettings.h"

namespace sky {

class AdUnit;
class BannerView;

struct AdsCounters {
    int interstitialLoads = 0;  // load requests
    int rewardedLoads = 0;
    int bannerLoads = 0;
    int interstitialShows = 0;  // overlays opened
    int rewardedShows = 0;
    int rewardsEarned = 0;      // rewarded ads watched to the end
};

class HouseAds {
public:
    // A fresh run of the app: nothing initialised, loaded or showing, counters at zero,
    // no script, consent records cleared, and the settings read from assets/sdk/ads.json.
    // interactive: a window where the player closes ads himself.
    static void startRun(bool interactive);
    static void shutdown();  // drops every pending event, load and ad

    static const AdsSettings& settings();
    static void setSettings(AdsSettings settings);
    static bool interactive();
    static void setInteractive(bool interactive);  // tests: play the window's rules headless

    // Main thread, once a frame: finishes due initialisation and loads, runs the overlay's
    // countdown, then delivers the queued events.
    static void tick(double now, float unscaledDt);

    static void scriptNextShow(ShowOutcome outcome);  // queued: one per coming show
    static size_t scriptedShows();
    static void setLoadsFail(bool fail);

    static const AdsCounters& counters();
    static AdsCounters& mutableCounters();
    // "interstitial-loads", "rewarded-loads", "banner-loads", "interstitial-shows",
    // "rewarded-shows", "rewards-earned"; empty for an unknown name.
    static std::optional<int> counter(std::string_view name);
    static const std::optional<AdRequest>& lastRequest();

    // For MobileAds and the ad objects.
    static void initialize(std::function<void()> onComplete);
    static bool initialized();
    static bool initializing();
    static void load(AdUnit& unit, const AdRequest& request);
    static void show(AdUnit& unit);
    static void cancel(AdUnit& unit);
    static void setIosAppPauseOnBackground(bool pause);
    static bool iosAppPauseOnBackground();

    // Banners on screen, for the overlay; a tap on one.
    static std::vector<std::shared_ptr<BannerView>> bannersOnScreen();
    static void tapBanner(BannerView& banner);
};

}  // namespace sky
