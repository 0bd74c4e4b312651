// The mediation controller: when it loads, what it requests, what it logs, and the
// consent it passes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsGameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/sdk/ads/AdNetworks.h"
#include "engine/sdk/ads/BannerView.h"
#include "engine/sdk/ads/HouseAds.h"
#include "engine/core/Instantiate.h"
#include "engine/sdk/ads/InterstitialAd.h"
#include "engine/sdk/ads/MobileAds.h"
#include "engine/sdk/ads/RewardedAd.h"
#include "game/ads/AdMediationScript.h"
#include "game/ads/AdsManager.h"

namespace adstest {
namespace {

using sky::HouseAds;
using sky::Log;

// Counts requests, not successes: in the empty-id test below the interstitial count still rises
// although the SDK refuses each one.
int rewardedLoads() { return HouseAds::counters().rewardedLoads; }
int interstitialLoads() { return HouseAds::counters().interstitialLoads; }

// Boot runs one frame, so 2.9 s more is 175 frames or about 2.92 s, just short of the 3 s latency;
// the next 0.2 s crosses it. Only then does the five-second countdown begin to fall.
TEST_F(AdsGameTest, NothingLoadsBeforeInitialisationAndTheFirstLoadFollowsFiveSecondsAfterIt) {
    sky::AdsSettings s = HouseAds::settings();
    s.initialiseLatency = 3.0;
    HouseAds::setSettings(s);
    setIds("rewarded-unit", "interstitial-unit");
    boot();
    run(2.9);
    EXPECT_FALSE(mediation().isMediationInitialize);
    EXPECT_FLOAT_EQ(mediation().delayValue, 5.0f);  // the countdown waits for the SDK
    run(0.2);
    ASSERT_TRUE(mediation().isMediationInitialize);

    // Initialisation finished about 0.12 s before this point, so 4.8 s more leaves the countdown
    // just above zero and the last 0.2 s takes it past. Widening either step would blur which side
    // of the check is being measured.
    run(4.8);
    EXPECT_EQ(rewardedLoads(), 0);
    EXPECT_EQ(interstitialLoads(), 0);
    run(0.2);
    EXPECT_EQ(rewardedLoads(), 1);
    EXPECT_EQ(interstitialLoads(), 1);

    // Loaded ads are not requested again; the next check only looks.
    run(6);
    // Six seconds cover the one-second load and the next five-second check, so unchanged counts
    // prove that the check ran and left both ready ads alone.
    EXPECT_TRUE(mediation().HasSRewardedVideo());
    EXPECT_TRUE(mediation().InterstitialLoaded());
    EXPECT_EQ(rewardedLoads(), 1);
    EXPECT_EQ(interstitialLoads(), 1);
}

// The countdown uses scaled time. The run helper counts frames, so twenty seconds of frames still
// pass at time scale 0 while the countdown keeps its value.
TEST_F(AdsGameTest, TheLoadCheckStandsStillWhileTheGameIsPaused) {
    setIds("rewarded-unit", "interstitial-unit");
    boot();
    run(1);
    ASSERT_TRUE(mediation().isMediationInitialize);
    run(2);
    // About 2.5 s of the five are left here: three seconds have run and the first half second went
    // to initialisation.
    float before = mediation().delayValue;
    sky::Time::setTimeScale(0);
    run(20);
    EXPECT_FLOAT_EQ(mediation().delayValue, before);
    EXPECT_EQ(rewardedLoads(), 0);
    sky::Time::setTimeScale(1);
    // Running exactly what was left plus six frames shows that the countdown resumed where it
    // stopped; a restart from five seconds would not have reached the load yet.
    run(before + 0.1);
    EXPECT_EQ(rewardedLoads(), 1);
}

// Initialisation ends at 0.5 s, so checks fall at about 5.5, 10.5, 15.5 and 20.5 s. A seven-second
// load started at 5.5 s is still pending at 10.5 s, and the controller gives it up for a new ad
// instead of waiting.
TEST_F(AdsGameTest, AFailedOrSlowLoadIsRequestedAgainAtTheNextCheckWithAFreshAd) {
    setIds("rewarded-unit", "interstitial-unit");
    sky::AdsSettings s = HouseAds::settings();
    s.loadLatency = 7.0;  // longer than the check period
    HouseAds::setSettings(s);
    boot();
    run(0.6 + 5.1);
    ASSERT_EQ(rewardedLoads(), 1);
    // Holding the old ad keeps its address in use, so the inequality below can't be confused by a
    // new ad allocated in the same place.
    auto first = mediation().rewardedAd;
    run(5);
    EXPECT_EQ(rewardedLoads(), 2);
    EXPECT_NE(mediation().rewardedAd, first);
    first.reset();

    // From here on, loads take one second and fail. The clock stands near 10.7 s, so six more
    // seconds include the check at 15.5 s and the failure of its request at 16.5 s.
    s.loadLatency = 1.0;
    s.loadsFail = true;
    HouseAds::setSettings(s);
    run(6);
    EXPECT_TRUE(Log::contains("HandleRewardedAdFailedToLoad event received with message: No fill"));
    EXPECT_TRUE(Log::contains("HandleInterstitialFailedToLoad event received with message: No fill"));
    EXPECT_FALSE(mediation().HasSRewardedVideo());
    // The count is taken after the failure, so the next five seconds hold one check, the one near
    // 20.5 s, and it must add exactly one request.
    int after = rewardedLoads();
    run(5);
    EXPECT_EQ(rewardedLoads(), after + 1);
}

// For the rewarded ad the controller tests the id before it creates anything, so the field stays
// null and both readiness queries answer false.
TEST_F(AdsGameTest, AnEmptyRewardedIdIsNeverRequestedAndNoVideoIsEverReady) {
    setIds("", "");
    boot();
    run(30);
    EXPECT_EQ(rewardedLoads(), 0);
    EXPECT_EQ(mediation().rewardedAd, nullptr);
    EXPECT_FALSE(mediation().HasSRewardedVideo());
    // Thirty seconds hold checks at about 5.5, 10.5, 15.5, 20.5 and 25.5 s. Each refused
    // interstitial is requested again at the next one, which gives at least five requests.
    EXPECT_FALSE(facade().HasRewardedVideo());
    // The interstitial makes no such check: the SDK refuses it, which is only logged.
    EXPECT_GE(interstitialLoads(), 5);
    EXPECT_TRUE(Log::contains("Insterstitial Loaded : InterstitialAd()"));
    EXPECT_TRUE(Log::contains("HandleInterstitialFailedToLoad event received with message: The ad unit id is empty"));
}

// Loads the scene without the boot helper, because boot would run the first frame before the ids
// are stored. The ids come from the store in that frame, not when the object is created.
TEST_F(AdsGameTest, TheIdsAreReadOnTheFirstFrameAndTheObjectOutlivesSceneLoads) {
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(0));
    setIds("rewarded-unit", "interstitial-unit", "banner-unit");  // after creation, before the first frame
    store->setString("IosRewarded", "ios-rewarded");
    store->setString("IosInterstitial", "ios-interstitial");
    store->setString("IosBanner", "ios-banner");
    engine.frames(1);
    AdMediationScript& m = mediation();
    // The store keys written by setIds are spelled differently from these fields; both spellings
    // are part of the contract and must be changed together with the code that reads them.
    EXPECT_EQ(m.andriod_Rewarded, "rewarded-unit");
    EXPECT_EQ(m.andriod_Interstitial, "interstitial-unit");
    EXPECT_EQ(m.android_Banner, "banner-unit");
    EXPECT_EQ(m.ios_Rewarded, "ios-rewarded");
    EXPECT_EQ(m.ios_Interstitial, "ios-interstitial");
    EXPECT_EQ(m.ios_Banner, "ios-banner");
    EXPECT_TRUE(sky::MobileAds::iosAppPauseOnBackground());
    EXPECT_TRUE(sky::AdNetworks::networkBInitialized());

    ASSERT_TRUE(sky::SceneManager::loadSceneNow(1));
    engine.frames(1);
    // Scene 1 holds no objects, so finding the same address proves that the controller itself was
    // kept rather than rebuilt.
    EXPECT_EQ(&mediation(), &m);
    EXPECT_EQ(AdsManager::instance.get(), &facade());
    // Seven seconds cover initialisation (0.5), the countdown (5) and the load (1), so the
    // surviving object is shown to be still working.
    run(7);
    EXPECT_TRUE(m.HasSRewardedVideo());
}

TEST_F(AdsGameTest, EveryRequestCarriesTheSameContentsInOrder) {
    setIds("rewarded-unit", "interstitial-unit", "banner-unit");
    boot();
    // The comparison is by position, so a reordered entry fails as well as a missing one. The two
    // device ids come from the settings of the fixture.
    const std::vector<std::string> expected = {
        "testDevice SIMULATOR",
        std::string("testDevice ") + kDeviceOne,
        std::string("testDevice ") + kDeviceTwo,
        "keyword game",
        "gender male",
        "birthday 1985-01-01",
        "childDirected false",
        "extra color_bg=9B30FF",
    };
    EXPECT_EQ(mediation().CreateAdRequest().entries(), expected);
    run(6);
    // At about 6 s the ads were requested but are still loading; the request is already recorded.
    // The assertion guards the dereferences that follow.
    ASSERT_TRUE(mediation().rewardedAd && mediation().rewardedAd->lastRequest());
    EXPECT_EQ(mediation().rewardedAd->lastRequest()->entries(), expected);
    EXPECT_EQ(mediation().interstitial->lastRequest()->entries(), expected);
    mediation().RequestBanner();
    EXPECT_EQ(HouseAds::lastRequest()->entries(), expected);
}

// The stored value 1 means just accepted: consent goes to all four networks and the value moves to
// 2, so the next start doesn't send it again. The values 0 and 2 pass nothing and stay as they
// are.
TEST_F(AdsGameTest, ConsentIsPassedOnOnlyRightAfterAcceptance) {
    struct Case {
        int stored;
        bool passed;
        int after;
    };
    for (Case c : {Case{0, false, 0}, Case{1, true, 2}, Case{2, false, 2}}) {
        SCOPED_TRACE("ConsentPopUp " + std::to_string(c.stored));
        // The recorded network calls are static and would otherwise carry over from the previous
        // case.
        sky::AdNetworks::reset();
        store->setInt("ConsentPopUp", c.stored);
        boot();
        EXPECT_EQ(store->getInt("ConsentPopUp", -1), c.after);
        if (c.passed) {
            const std::vector<std::string> calls = {"A consent true", "B consent true", "C consent true",
                                                    "D consent gdpr_consent_available=true gdpr=1"};
            // Only the first four calls are compared, which also requires consent to come before
            // whatever else the start-up tells the networks.
            std::vector<std::string> consent(sky::AdNetworks::calls().begin(), sky::AdNetworks::calls().begin() + 4);
            EXPECT_EQ(consent, calls);
        } else {
            for (const char* n : {"A", "B", "C", "D"}) EXPECT_FALSE(sky::AdNetworks::consent(n).has_value()) << n;
        }
        // The controller survives scene loads. Without this the next boot would leave two of them,
        // and the lookup could return the old one.
        sky::destroyImmediate(mediation().gameObject());
    }
}

TEST_F(AdsGameTest, ConsentFalseTellsNetworkDBothEntriesAsFalse) {
    boot();
    // Clears what start-up told the networks, so that everything read below comes from the direct
    // call to Consent.
    sky::AdNetworks::reset();
    mediation().Consent(false);
    const sky::AdNetworks::Dictionary d = {{"gdpr_consent_available", "false"}, {"gdpr", "0"}};
    EXPECT_EQ(sky::AdNetworks::networkDDictionary(), d);
    // An empty optional doesn't equal false, so this separates a network that was told no from one
    // that was told nothing.
    for (const char* n : {"A", "B", "C", "D"}) EXPECT_EQ(sky::AdNetworks::consent(n), false) << n;
    mediation().RestrictAge(true);
    EXPECT_EQ(sky::AdNetworks::networkBAgeRestricted(), true);
}

// The ads pass through three states: no ad object, where both calls are silent; an ad still
// loading, where they log that it isn't ready; and a loaded one, which is shown.
TEST_F(AdsGameTest, ShowCallsLogWhatTheyFindAndShowOnlyLoadedAds) {
    sky::AdsSettings s = HouseAds::settings();
    s.countdownSeconds = 2;  // over before the next check replaces the interstitial
    HouseAds::setSettings(s);
    setIds("rewarded-unit", "interstitial-unit");
    boot();
    mediation().ShowInterstitial();  // none yet: silent
    mediation().ShowRewardedAd();
    EXPECT_FALSE(Log::contains("Checking whether the interstitial is ready"));
    EXPECT_FALSE(Log::contains("Rewarded ad is not ready yet"));

    run(0.6 + 5.05);  // requested, still loading
    ASSERT_EQ(rewardedLoads(), 1);
    // This line is written when the request is made, not when the ad has arrived: the load ends
    // near 6.5 s and the clock is at about 5.7 s.
    EXPECT_TRUE(Log::contains("Insterstitial Loaded : InterstitialAd(interstitial-unit)"));
    mediation().ShowInterstitial();
    EXPECT_TRUE(Log::contains("Checking whether the interstitial is ready"));
    EXPECT_TRUE(Log::contains("Interstitial is not ready yet"));
    mediation().ShowRewardedAd();
    EXPECT_TRUE(Log::contains("Rewarded ad is not ready yet"));

    // Takes the clock to about 6.8 s, past the end of both loads. With a two-second countdown the
    // interstitial closes near 8.8 s, ahead of the check at 10.5 s.
    run(1.1);
    EXPECT_TRUE(Log::contains("HandleRewardedAdLoaded event received"));
    EXPECT_TRUE(Log::contains("HandleInterstitialLoaded event received"));
    facade().ShowInterstitial();
    EXPECT_TRUE(Log::contains("Interstitial is ready; showing it"));
    EXPECT_EQ(HouseAds::counters().interstitialShows, 1);
    run(0.1);
    EXPECT_TRUE(Log::contains("HandleInterstitialOpened event received"));
    run(2.1);
    EXPECT_TRUE(Log::contains("HandleInterstitialClosed event received"));
}

TEST_F(AdsGameTest, FreeModeAdPrefersTheRewardedVideo) {
    setIds("rewarded-unit", "interstitial-unit");
    boot();
    run(0.6 + 6.2);
    ASSERT_TRUE(mediation().HasSRewardedVideo());
    mediation().ShowFreeModeAd();
    EXPECT_EQ(HouseAds::counters().rewardedShows, 1);
    run(6);  // watched and closed
    // Dropping the rewarded ad leaves the controller without a video, so the second call has to
    // fall back to the interstitial that was loaded earlier and never shown.
    mediation().rewardedAd.reset();
    mediation().ShowFreeModeAd();
    EXPECT_EQ(HouseAds::counters().interstitialShows, 1);
}

TEST_F(AdsGameTest, ABannerIsRequestedOnlyWithAnIdAndReplacesTheLastOne) {
    setIds("", "");
    boot();
    mediation().RequestBanner();
    EXPECT_EQ(mediation().bannerView, nullptr);
    EXPECT_EQ(HouseAds::counters().bannerLoads, 0);

    // The field is set directly because the stored ids were already read in the first frame;
    // writing to the store now would come too late.
    mediation().android_Banner = "banner-unit";
    mediation().RequestBanner();
    auto first = mediation().bannerView;
    run(1.6);
    EXPECT_TRUE(first->onScreen());
    EXPECT_TRUE(Log::contains("HandleAdLoaded event received"));
    mediation().RequestBanner();
    // A new request destroys the old view first, so two banners are never on screen together. The
    // local pointer keeps the old object readable after the controller let go of it.
    EXPECT_EQ(first->state(), sky::AdState::Destroyed);
    EXPECT_EQ(HouseAds::counters().bannerLoads, 2);
    HouseAds::tapBanner(*mediation().bannerView);  // not loaded yet: nothing
    run(1.1);
    HouseAds::tapBanner(*mediation().bannerView);
    run(0.1);
    EXPECT_TRUE(Log::contains("HandleAdOpened event received"));
    EXPECT_TRUE(Log::contains("HandleAdLeftApplication event received"));
    EXPECT_TRUE(Log::contains("HandleAdClosed event received"));
}

TEST_F(AdsGameTest, EventsForADestroyedControllerAreDropped) {
    setIds("rewarded-unit", "interstitial-unit");
    boot();
    run(0.6 + 5.1);
    auto ad = mediation().rewardedAd;  // keep the ad alive past its owner
    // The request went out near 5.5 s and completes near 6.5 s. Destroying the controller at about
    // 5.7 s puts the load event after its death, and the handler must not run on it.
    sky::destroyImmediate(mediation().gameObject());
    run(2);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_FALSE(Log::contains("HandleRewardedAdLoaded event received"));
}

}  // namespace
}  // namespace adstest
