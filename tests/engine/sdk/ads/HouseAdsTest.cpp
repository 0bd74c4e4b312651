// The house-ads backend: latencies, failures, the full-screen ad's countdown and events,
// and delivery on the main thread.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/ads/AdEventQueue.h"
#include "engine/sdk/ads/AdsOverlay.h"
#include "engine/sdk/ads/HouseAds.h"
#include "engine/sdk/ads/InterstitialAd.h"
#include "engine/sdk/ads/MobileAds.h"
#include "engine/sdk/ads/RewardedAd.h"
#include "support/TestSupport.h"

namespace {

using sky::HouseAds;
using sky::ShowOutcome;
using Events = std::vector<std::string>;

// Records every event of a rewarded ad, in order.
std::shared_ptr<sky::RewardedAd> recorded(Events& out, const std::string& id = "unit") {
    // The handlers hold a reference to the list, so it must outlive the ad, including an ad that
    // stays on screen after its owner let go of it.
    auto ad = sky::RewardedAd::create(id);
    ad->onAdLoaded.subscribe([&out] { out.push_back("loaded"); });
    ad->onAdFailedToLoad.subscribe([&out](const std::string& m) { out.push_back("failedToLoad: " + m); });
    ad->onAdOpening.subscribe([&out] { out.push_back("opening"); });
    ad->onAdFailedToShow.subscribe([&out](const std::string& m) { out.push_back("failedToShow: " + m); });
    ad->onUserEarnedReward.subscribe([&out](const sky::Reward& r) {
        char text[64];
        // %g drops trailing zeros, so an amount of 10 reads "earned 10 coins".
        std::snprintf(text, sizeof text, "earned %g %s", r.amount, r.type.c_str());
        out.push_back(text);
    });
    ad->onAdClosed.subscribe([&out] { out.push_back("closed"); });
    return ad;
}

// Every wait here is measured against the latencies set below: 30 frames to initialise, 60 to load
// and 300 for the countdown. Unless a test turns on interactive mode, an ad closes by itself once
// it has paid out.
class HouseAdsTest : public ::testing::Test {
protected:
    HouseAdsTest() {
        sky::AdsSettings s;
        s.initialiseLatency = 0.5;
        s.loadLatency = 1.0;
        s.countdownSeconds = 5.0;
        s.reward = {10, "coins"};
        HouseAds::setSettings(s);
    }
    // One test freezes the time scale; putting it back here also covers a test that stops early.
    ~HouseAdsTest() override { sky::Time::setTimeScale(1); }
    // Rounds up to whole frames, so 1.1 seconds become 66, with a small allowance for rounding
    // errors in the product.
    void run(double seconds) { engine.frames((int)std::ceil(seconds * 60 - 1e-9)); }
    // Tests call this first so that load times count from the load itself and not from the end of
    // the initialisation.
    void initialise() {
        sky::MobileAds::initialize({});
        run(0.6);
        ASSERT_TRUE(sky::MobileAds::isInitialized());
    }
    // Hands over an ad that is ready to show and clears the "loaded" event, so that a test
    // compares only what the show brings. It takes 1.1 seconds, during which an ad already on
    // screen keeps counting down.
    std::shared_ptr<sky::RewardedAd> loadedAd(Events& events) {
        auto ad = recorded(events);
        ad->loadAd(sky::AdRequest::Builder().build());
        run(1.1);
        EXPECT_TRUE(ad->isLoaded());
        events.clear();
        return ad;
    }

    skytest::EngineFixture engine;
};

TEST_F(HouseAdsTest, InitialisationCompletesAfterItsLatencyNeverInsideTheCall) {
    int done = 0;
    sky::MobileAds::initialize([&] { ++done; });
    EXPECT_EQ(done, 0);
    // 27 of 30 frames; the 6 that follow complete it.
    run(0.45);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(sky::MobileAds::isInitialized());
    run(0.1);
    EXPECT_EQ(done, 1);
    sky::MobileAds::initialize([&] { ++done; });  // already up: called back at the next frame
    EXPECT_EQ(done, 1);
    engine.frames(1);
    EXPECT_EQ(done, 2);
}

TEST_F(HouseAdsTest, LoadsCompleteAfterTheirLatencyAndALoadBeforeInitialisationWaitsForIt) {
    Events events;
    auto early = recorded(events);
    early->loadAd(sky::AdRequest::Builder().build());  // starts the initialisation too
    EXPECT_EQ(early->state(), sky::AdState::Loading);
    // 84 frames, while the load is due at 90; the next 12 frames reach 96.
    run(1.4);  // 0.5 initialisation + 1 load
    EXPECT_TRUE(events.empty());
    run(0.2);
    EXPECT_EQ(events, Events{"loaded"});
    EXPECT_TRUE(early->isLoaded());
    // Waiting for the initialisation must not count the same load twice.
    EXPECT_EQ(HouseAds::counters().rewardedLoads, 1);
}

TEST_F(HouseAdsTest, FailedLoadsCarryTheirMessage) {
    initialise();
    Events empty, noFill;
    auto a = recorded(empty, "");
    a->loadAd(sky::AdRequest::Builder().build());
    engine.frames(1);  // refused without a round trip
    EXPECT_EQ(empty, Events{"failedToLoad: The ad unit id is empty"});
    EXPECT_FALSE(a->isLoaded());

    // This time the ad unit id is valid, so the refusal comes after the full load latency.
    HouseAds::setLoadsFail(true);
    auto b = recorded(noFill);
    b->loadAd(sky::AdRequest::Builder().build());
    run(1.1);
    EXPECT_EQ(noFill, Events{"failedToLoad: No fill"});
    // A failed load puts the ad back to its starting state and does not leave it stuck in Loading.
    EXPECT_EQ(b->state(), sky::AdState::Idle);
}

// The first load of a would finish at 1.0 seconds and the second, begun at 0.5, at 1.5. The checks
// at 1.1 and 1.6 fall after each of them, so the first must have passed silently and the second
// must report exactly once.
TEST_F(HouseAdsTest, ASupersededDroppedOrDestroyedLoadDeliversNothing) {
    initialise();
    Events twice, dropped, destroyed;
    auto a = recorded(twice);
    a->loadAd(sky::AdRequest::Builder().build());
    run(0.5);
    a->loadAd(sky::AdRequest::Builder().build());
    auto b = recorded(dropped);
    b->loadAd(sky::AdRequest::Builder().build());
    // Drops the only owner while the load is under way; its completion must not reach the
    // handlers.
    b.reset();
    auto c = recorded(destroyed);
    c->loadAd(sky::AdRequest::Builder().build());
    c->destroy();
    // Loading after destroy() has no effect, and the state stays Destroyed.
    c->loadAd(sky::AdRequest::Builder().build());
    run(0.6);
    EXPECT_TRUE(twice.empty());  // the first load was superseded
    run(0.5);
    EXPECT_EQ(twice, Events{"loaded"});
    EXPECT_TRUE(dropped.empty());
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(c->state(), sky::AdState::Destroyed);
}

TEST_F(HouseAdsTest, ARewardedAdWatchedToTheEndPaysOutThenCloses) {
    initialise();
    Events events;
    auto ad = loadedAd(events);
    sky::Time::setTimeScale(0);  // a frozen screen does not stop the ad
    ad->show();
    // The overlay is up as soon as show() returns, but the opening event waits for a frame.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(sky::AdsOverlay::isShowing());
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(HouseAds::counters().rewardedShows, 1);
    run(4.9);
    EXPECT_EQ(events, Events{"opening"});
    // 294 of 300 frames have passed, which leaves 0.1 seconds; the tolerance is just over one
    // frame.
    EXPECT_NEAR(sky::AdsOverlay::remaining(), 0.1, 0.02);
    run(0.2);
    EXPECT_EQ(events, (Events{"opening", "earned 10 coins", "closed"}));
    EXPECT_FALSE(sky::AdsOverlay::isShowing());
    EXPECT_EQ(HouseAds::counters().rewardsEarned, 1);
    // A shown ad does not return to Idle, so the next show needs another ad object.
    EXPECT_EQ(ad->state(), sky::AdState::Used);
}

TEST_F(HouseAdsTest, ClosedEarlyPaysNothing) {
    initialise();
    Events scripted, byHand;
    auto a = loadedAd(scripted);
    // Applies to the next show only; the second ad below is closed by hand instead.
    HouseAds::scriptNextShow(ShowOutcome::Close);
    a->show();
    run(0.1);
    EXPECT_EQ(scripted, (Events{"opening", "closed"}));

    HouseAds::setInteractive(true);
    auto b = loadedAd(byHand);
    b->show();
    // Stops 0.1 seconds short of the reward, so closing here is still early.
    run(4.9);
    sky::AdsOverlay::close();
    run(0.2);
    EXPECT_EQ(byHand, (Events{"opening", "closed"}));
    EXPECT_EQ(HouseAds::counters().rewardsEarned, 0);
}

TEST_F(HouseAdsTest, InAWindowThePaidOutAdWaitsForThePlayerToCloseIt) {
    HouseAds::setInteractive(true);
    initialise();
    Events events;
    auto ad = loadedAd(events);
    ad->show();
    // Six times the countdown, enough to show that the ad neither closes itself nor pays twice.
    run(30);
    EXPECT_EQ(events, (Events{"opening", "earned 10 coins"}));
    EXPECT_TRUE(sky::AdsOverlay::isShowing());
    EXPECT_TRUE(sky::AdsOverlay::rewardEarned());
    sky::AdsOverlay::close();
    engine.frames(1);
    EXPECT_EQ(events, (Events{"opening", "earned 10 coins", "closed"}));
}

TEST_F(HouseAdsTest, ShowsThatCannotHappenFailToShow) {
    initialise();
    Events notLoaded, first, second, failed;
    auto a = recorded(notLoaded);
    a->show();
    engine.frames(1);
    EXPECT_EQ(notLoaded, Events{"failedToShow: The ad is not loaded yet"});

    // Both ads are loaded before either is shown, so the refusal of the second is due only to the
    // first being on screen.
    auto b = loadedAd(first);
    auto c = loadedAd(second);
    HouseAds::setInteractive(true);
    b->show();
    c->show();
    engine.frames(1);
    EXPECT_EQ(second, Events{"failedToShow: Another ad is already showing"});
    // Being refused because of another ad does not use this one up; it can still be shown later.
    // The scripted failure below does spend its ad.
    EXPECT_TRUE(c->isLoaded());
    // Clears the screen, or the last show would be refused for the same reason as the second.
    sky::AdsOverlay::close();

    auto d = loadedAd(failed);
    HouseAds::scriptNextShow(ShowOutcome::Fail);
    d->show();
    engine.frames(1);
    EXPECT_EQ(failed, Events{"failedToShow: The house ad could not be shown"});
    EXPECT_FALSE(d->isLoaded());
    // Four shows were asked for, and only the one that reached the screen is counted.
    EXPECT_EQ(HouseAds::counters().rewardedShows, 1);
}

TEST_F(HouseAdsTest, AnAdOnScreenOutlivesItsOwnerUntilItCloses) {
    initialise();
    Events events;
    auto ad = loadedAd(events);
    ad->show();
    ad.reset();  // the game moved on to a fresh ad object
    // The countdown goes on without an owner, so something other than the game's pointer has to
    // keep the ad and its handlers alive until it closes.
    run(5.2);
    EXPECT_EQ(events, (Events{"opening", "earned 10 coins", "closed"}));
}

TEST_F(HouseAdsTest, InterstitialsCloseWithoutAReward) {
    initialise();
    Events events;
    auto ad = sky::InterstitialAd::create("inter");
    ad->onAdOpening.subscribe([&] { events.push_back("opening"); });
    ad->onAdClosed.subscribe([&] { events.push_back("closed"); });
    ad->onAdLeavingApplication.subscribe([&] { events.push_back("left"); });
    ad->loadAd(sky::AdRequest::Builder().build());
    run(1.1);
    ad->show();
    EXPECT_EQ(HouseAds::counters().interstitialShows, 1);
    // The second call in the same show must add no further event, hence the single "left" in the
    // list.
    sky::AdsOverlay::clickThrough();
    sky::AdsOverlay::clickThrough();  // once per show
    run(5.2);
    EXPECT_EQ(events, (Events{"opening", "left", "closed"}));
    EXPECT_EQ(HouseAds::counters().rewardsEarned, 0);
}

TEST_F(HouseAdsTest, EventsFromOtherThreadsArriveOnTheMainThreadAtTheNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> seen;
    std::thread worker([&] {
        // The list needs no lock: the worker only posts the handlers, and they run on the main
        // thread.
        for (int i = 0; i < 3; ++i) sky::AdEventQueue::post([&] { seen.push_back(std::this_thread::get_id()); });
    });
    // After the join the three events are certain to be queued, so a single frame has to deliver
    // them all.
    worker.join();
    EXPECT_TRUE(seen.empty());
    engine.frames(1);
    ASSERT_EQ(seen.size(), 3u);
    for (auto id : seen) EXPECT_EQ(id, mainThread);
}

TEST_F(HouseAdsTest, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    int ran = 0;
    // Posted first, so the second handler runs only if the exception is caught for each event.
    sky::AdEventQueue::post([] { throw std::runtime_error("boom"); });
    sky::AdEventQueue::post([&] { ++ran; });
    engine.frames(1);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(sky::Log::contains("An ad event handler failed: boom"));
}

TEST(AdRequest, ListsEveryBuilderCallInOrder) {
    sky::AdRequest r = sky::AdRequest::Builder()
                           .addExtra("a", "1")
                           .addTestDevice("SIMULATOR")
                           .setBirthday({2001, 12, 3})
                           .addKeyword("cars")
                           .setGender(sky::Gender::Female)
                           .tagForChildDirectedTreatment(true)
                           .build();
    // Entries keep the order of the builder calls, and the day 3 is padded to 03.
    EXPECT_EQ(r.entries(), (std::vector<std::string>{"extra a=1", "testDevice SIMULATOR", "birthday 2001-12-03",
                                                     "keyword cars", "gender female", "childDirected true"}));
    EXPECT_EQ(r.extra("a"), "1");
    // A key that was never added gives an empty string, not an error.
    EXPECT_EQ(r.extra("b"), "");
    EXPECT_EQ(r.childDirected(), true);
    EXPECT_EQ(r.birthday(), (sky::Date{2001, 12, 3}));
}

}  // namespace
