/*
 * Plays the part of an ad network inside the process, with one State that tick() moves forward.
 * load() queues a PendingLoad; when it comes due, tick() changes the unit's state and posts the
 * matching event. show() hands a loaded ad to AdsOverlay, whose countdown is driven by tick() as
 * well. States change at once, while handlers wait for the delivery at the end of tick(), so a
 * handler may find its ad in a later state than its event reports.
 */
#include "engine/sdk/ads/HouseAds.h"

#include <algorithm>
#include <deque>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/ads/AdEmit.h"
#include "engine/sdk/ads/AdEventQueue.h"
#include "engine/sdk/ads/AdNetworks.h"
#include "engine/sdk/ads/AdUnit.h"
#include "engine/sdk/ads/AdsOverlay.h"
#include "engine/sdk/ads/BannerView.h"

namespace sky {
namespace {
enum class InitState { NotStarted, Running, Done };

struct PendingLoad {
    // Weak, so that a load in flight does not keep a dropped ad alive.
    std::weak_ptr<AdUnit> unit;
    uint64_t ticket = 0;
    double due = -1;  // below 0: waits for the initialisation to finish
};

struct State {
    AdsSettings settings;
    bool interactive = false;
    InitState init = InitState::NotStarted;
    double initDue = 0;
    std::vector<std::function<void()>> initCallbacks;
    std::vector<PendingLoad> loads;
    std::deque<ShowOutcome> script;
    std::vector<std::weak_ptr<BannerView>> banners;
    AdsCounters counters;
    std::optional<AdRequest> lastRequest;
    uint64_t nextTicket = 1;
    bool iosPause = false;
};

State& state() {
    static State s;
    return s;
}

// Absorbs rounding when a clock reading is compared with a due time, which could otherwise slip by
// a frame.
constexpr double kEpsilon = 1e-9;

// Unlike the overlay's postFor(), this holds the ad weakly: if the game drops it before delivery,
// the event is lost.
void post(const std::weak_ptr<AdUnit>& weak, void (*emit)(AdUnit&)) {
    AdEventQueue::post([weak, emit] {
        if (auto u = weak.lock()) emit(*u);
    });
}

void finishInit(double now) {
    State& s = state();
    s.init = InitState::Done;
    for (auto& cb : s.initCallbacks)
        if (cb) AdEventQueue::post(std::move(cb));
    s.initCallbacks.clear();
    for (auto& l : s.loads)
        if (l.due < 0) l.due = now + s.settings.loadLatency;
}
}  // namespace

void HouseAds::startRun(bool interactive) {
    // Comes first because shutdown() carries the old interactive flag and settings over; both are
    // then replaced for the new run.
    shutdown();
    state().interactive = interactive;
    state().settings = AdsSettings::loadFile(AdsSettings::defaultFile());
}

// Ends a run without raising further events: the queue is emptied and the overlay reset.
// Everything in State returns to its start except the interactive flag and the settings, which are
// saved around the reset.
void HouseAds::shutdown() {
    AdEventQueue::clear();
    AdsOverlay::reset();
    AdNetworks::reset();
    bool interactive = state().interactive;
    AdsSettings settings = state().settings;
    state() = State{};
    state().interactive = interactive;
    state().settings = std::move(settings);
}

const AdsSettings& HouseAds::settings() { return state().settings; }
void HouseAds::setSettings(AdsSettings s) { state().settings = std::move(s); }
bool HouseAds::interactive() { return state().interactive; }
void HouseAds::setInteractive(bool interactive) { state().interactive = interactive; }

// Outcomes queue up and are used in order, one for each show that gets past the checks in show().
void HouseAds::scriptNextShow(ShowOutcome outcome) { state().script.push_back(outcome); }
size_t HouseAds::scriptedShows() { return state().script.size(); }
// Read when a load comes due, not when it starts, so it also decides loads already in flight.
void HouseAds::setLoadsFail(bool fail) { state().settings.loadsFail = fail; }

const AdsCounters& HouseAds::counters() { return state().counters; }
AdsCounters& HouseAds::mutableCounters() { return state().counters; }

// An unknown name gives nullopt instead of 0, so a scenario can tell a misspelt counter from one
// that never moved.
std::optional<int> HouseAds::counter(std::string_view name) {
    const AdsCounters& c = state().counters;
    if (name == "interstitial-loads") return c.interstitialLoads;
    if (name == "rewarded-loads") return c.rewardedLoads;
    if (name == "banner-loads") return c.bannerLoads;
    if (name == "interstitial-shows") return c.interstitialShows;
    if (name == "rewarded-shows") return c.rewardedShows;
    if (name == "rewards-earned") return c.rewardsEarned;
    return std::nullopt;
}

const std::optional<AdRequest>& HouseAds::lastRequest() { return state().lastRequest; }

// The callback is posted even when the SDK is ready, not called from here. Calls made while
// initialisation runs only add their callback; they do not restart the clock.
void HouseAds::initialize(std::function<void()> onComplete) {
    State& s = state();
    if (s.init == InitState::Done) {
        if (onComplete) AdEventQueue::post(std::move(onComplete));
        return;
    }
    // May store an empty function, as load() passes one; finishInit() skips those.
    s.initCallbacks.push_back(std::move(onComplete));
    if (s.init == InitState::NotStarted) {
        Log::debug("request: ads initialise");
        s.init = InitState::Running;
        s.initDue = Time::unscaledTime() + s.settings.initialiseLatency;
        Log::debug("Ads SDK: initialising");
    }
}

bool HouseAds::initialized() { return state().init == InitState::Done; }
bool HouseAds::initializing() { return state().init == InitState::Running; }

// Accepts an ad in any state but Destroyed or Showing. Those two are refused with a log line only:
// no counter moves and no failure event is posted.
void HouseAds::load(AdUnit& unit, const AdRequest& request) {
    State& s = state();
    if (unit.state_ == AdState::Destroyed) {
        Log::warning("Ads SDK: a destroyed " + unit.toString() + " cannot load");
        return;
    }
    if (unit.state_ == AdState::Showing) {
        Log::warning("Ads SDK: " + unit.toString() + " is on screen and cannot load now");
        return;
    }
    switch (unit.format()) {
        case AdFormat::Interstitial: ++s.counters.interstitialLoads; break;
        case AdFormat::Rewarded: ++s.counters.rewardedLoads; break;
        case AdFormat::Banner: ++s.counters.bannerLoads; break;
    }
    Log::debug("request: ad load " + unit.adUnitId());
    unit.lastRequest_ = request;
    s.lastRequest = request;
    unit.state_ = AdState::Loading;
    // The new ticket makes an earlier load of this unit stale; its entry stays listed until due
    // and is then skipped. With a latency of 1 second, loads at 0.0 and 0.4 yield one event, at
    // 1.4.
    unit.loadTicket_ = s.nextTicket++;
    // The SDK initialises itself on a load made before initialize().
    if (s.init == InitState::NotStarted) initialize({});
    double now = Time::unscaledTime();
    // An empty ad-unit id is refused without a round trip.
    double latency = unit.adUnitId().empty() ? 0.0 : s.settings.loadLatency;
    // A due time of -1 parks the load until finishInit() sets a real one.
    s.loads.push_back({unit.weak_from_this(), unit.loadTicket_, s.init == InitState::Done ? now + latency : -1});
    if (unit.format() == AdFormat::Banner) {
        auto self = std::dynamic_pointer_cast<BannerView>(unit.shared_from_this());
        auto& b = s.banners;
        // A banner is listed once however often it is reloaded; a duplicate entry would draw it
        // twice.
        if (std::none_of(b.begin(), b.end(), [&](const auto& w) { return w.lock() == self; })) b.push_back(self);
    }
}

void HouseAds::show(AdUnit& unit) {
    State& s = state();
    std::weak_ptr<AdUnit> weak = unit.weak_from_this();
    auto failShow = [&](std::string message) {
        AdEventQueue::post([weak, message] {
            if (auto u = weak.lock()) AdEmit::failedToShow(*u, message);
        });
    };
    // These two checks come before the script is read, so a refused show uses up no scripted
    // outcome and leaves the unit's state alone: a loaded ad can still be shown later.
    if (unit.state_ != AdState::Loaded) return failShow("The ad is not loaded yet");
    if (AdsOverlay::isShowing()) return failShow("Another ad is already showing");
    ShowOutcome outcome = s.interactive ? ShowOutcome::Interactive : ShowOutcome::Complete;
    if (!s.script.empty()) {
        outcome = s.script.front();
        s.script.pop_front();
    }
    if (outcome == ShowOutcome::Fail) {
        // A scripted failure spends the ad, which must be loaded again, but does not count as a
        // show.
        unit.state_ = AdState::Used;
        return failShow("The house ad could not be shown");
    }
    unit.state_ = AdState::Showing;
    if (unit.format() == AdFormat::Rewarded) ++s.counters.rewardedShows;
    else ++s.counters.interstitialShows;
    std::string colour = unit.lastRequest_ ? unit.lastRequest_->extra("color_bg") : std::string();
    AdsOverlay::open(unit.shared_from_this(), outcome, s.settings.countdownSeconds, colour);
    post(weak, AdEmit::opening);
}

// Removes the unit's pending loads, superseded ones included, and clears out entries whose ad no
// longer exists.
void HouseAds::cancel(AdUnit& unit) {
    auto& l = state().loads;
    const AdUnit* target = &unit;
    std::erase_if(l, [target](const PendingLoad& p) {
        auto u = p.unit.lock();
        return !u || u.get() == target;
    });
}

void HouseAds::setIosAppPauseOnBackground(bool pause) { state().iosPause = pause; }
bool HouseAds::iosAppPauseOnBackground() { return state().iosPause; }

// Drops banners that no longer exist, but keeps hidden, destroyed and reloading ones in the list;
// onScreen() filters those out, so a reloading banner reappears once it is loaded.
std::vector<std::shared_ptr<BannerView>> HouseAds::bannersOnScreen() {
    std::vector<std::shared_ptr<BannerView>> out;
    auto& b = state().banners;
    std::erase_if(b, [](const auto& w) { return w.expired(); });
    for (auto& w : b)
        if (auto banner = w.lock(); banner && banner->onScreen()) out.push_back(banner);
    return out;
}

// No page really opens, so the whole visit is queued at once, in the order opening, left
// application, closed.
void HouseAds::tapBanner(BannerView& banner) {
    if (!banner.onScreen()) return;
    std::weak_ptr<AdUnit> weak = banner.weak_from_this();
    post(weak, AdEmit::opening);
    post(weak, AdEmit::leftApplication);
    post(weak, AdEmit::closed);
}

// The order matters. Initialisation finishes first, so waiting loads get their due time and, with
// a latency of 0, complete in this same tick. Delivery comes last, so events from this tick go out
// in the same frame. An ad opened by a handler therefore starts its countdown on the next tick.
void HouseAds::tick(double now, float unscaledDt) {
    State& s = state();
    if (s.init == InitState::Running && now + kEpsilon >= s.initDue) {
        Log::debug("Ads SDK: initialised");
        finishInit(now);
    }

    std::vector<PendingLoad> due;
    std::erase_if(s.loads, [&](const PendingLoad& l) {
        if (l.due < 0 || now + kEpsilon < l.due) return false;
        due.push_back(l);
        return true;
    });
    for (const PendingLoad& l : due) {
        auto unit = l.unit.lock();
        // Skips a load whose ad is gone, was loaded again under a newer ticket, or has left the
        // Loading state.
        if (!unit || unit->loadTicket_ != l.ticket || unit->state_ != AdState::Loading) continue;
        std::string message;
        if (unit->adUnitId().empty()) message = "The ad unit id is empty";
        else if (s.settings.loadsFail) message = s.settings.failureMessage;
        std::weak_ptr<AdUnit> weak = unit;
        if (message.empty()) {
            unit->state_ = AdState::Loaded;
            post(weak, AdEmit::loaded);
        } else {
            // Back to Idle, so the same object can be loaded again after a failure.
            unit->state_ = AdState::Idle;
            AdEventQueue::post([weak, message] {
                if (auto u = weak.lock()) AdEmit::failedToLoad(*u, message);
            });
        }
    }

    AdsOverlay::advance(unscaledDt);
    AdEventQueue::deliver();
}

}  // namespace sky
