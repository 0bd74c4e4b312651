// The money path: a rewarded video pays out once, only when watched to the end, to the
// reward asked for last, through the screen that grants it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AdsGameFixture.h"
#include "RewardScreenDoubles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/sdk/ads/AdsOverlay.h"
#include "engine/sdk/ads/HouseAds.h"
#include "game/ads/AdMediationScript.h"
#include "game/ads/AdRewardManager.h"
#include "game/ads/AdsManager.h"

namespace adstest {
namespace {

using nlohmann::json;
using sky::HouseAds;
using sky::Log;
using sky::ShowOutcome;
using Calls = std::vector<std::string>;

// The ads object plus the two screens, each on its own object.
class RewardDispatchTest : public AdsGameTest {
protected:
    // The base constructor has already written scene 0 with the ads object alone; this writes it
    // again with both reward screens. It must happen before boot, which loads that scene.
    RewardDispatchTest() {
        engine.writeScene(0, "Boot",
                          {{"objects", json::array({adsObject(),
                                                    {{"name", "HUD"}, {"components", json::array({{{"type", "CanvasManagerProbe"}}})}},
                                                    {{"name", "Menu"}, {"components", json::array({{{"type", "MainMenu"}}})}}})}});
        setIds("rewarded-unit", "interstitial-unit");
    }
    // An ASSERT in a helper returns from the helper only, so a test goes on after a failed boot or
    // load and may report further failures.
    void bootWithVideo() {
        boot();
        ASSERT_TRUE(waitForRewarded());
    }
    // Plays the loaded video to its end (or not) and lets its events arrive.
    void watch(ShowOutcome outcome, int reward) {
        // The outcome has to be scripted before the request, since the show starts inside
        // askForVideo. The run of 5.5 s covers the five-second countdown and leaves half a second
        // for the close event and the payout.
        HouseAds::scriptNextShow(outcome);
        askForVideo(reward);
        run(5.5);
        ASSERT_FALSE(sky::AdsOverlay::isShowing());
    }
};

// Calls the dispatcher directly, without a video, to check the routing alone. Revive,
// SkipCheckpoint and Reward2x go to the HUD, coins and gems to the menu, and None to neither.
TEST_F(RewardDispatchTest, EachRewardReachesTheScreenThatGrantsIt) {
    struct Case {
        RewardType reward;
        Calls calls;
    };
    const std::vector<Case> cases = {
        {RewardType::None, {}},
        {RewardType::Revive, {"CanvasManager_.RewardPlayer"}},
        {RewardType::SkipCheckpoint, {"CanvasManager_.RewardPlayer"}},
        {RewardType::Reward2x, {"CanvasManager_.RewardPlayer"}},
        {RewardType::CoinReward, {"MainMenu.AdReward_Coins"}},
        {RewardType::GemReward, {"MainMenu.AdReward_Gem"}},
    };
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(rewardTypeName(c.reward));
        // Grants add up in the call list and in the store, so each case has to start from zero.
        clearGrants();
        dispatcher().rewardType = c.reward;
        dispatcher().RewardMananger(true);
        EXPECT_EQ(grants(), c.calls);
        EXPECT_EQ(dispatcher().rewardType, c.reward);  // a grant keeps the slot
    }
}

TEST_F(RewardDispatchTest, AVideoWatchedToTheEndPaysOnceAndOneClosedEarlyPaysNothing) {
    bootWithVideo();
    watch(ShowOutcome::Complete, (int)RewardType::GemReward);
    EXPECT_EQ(grants(), Calls{"MainMenu.AdReward_Gem"});
    EXPECT_FALSE(mediation().earnedReward);
    EXPECT_TRUE(Log::contains("HandleRewardedAdRewarded event received for 1 Reward"));

    // The flag was cleared: the next video, closed early, adds nothing.
    ASSERT_TRUE(waitForRewarded());
    // Grants aren't cleared between the three videos, so the list must still hold the single gem
    // from the first one.
    watch(ShowOutcome::Close, (int)RewardType::GemReward);
    EXPECT_EQ(grants(), Calls{"MainMenu.AdReward_Gem"});
    // Two shows but one earned reward: the early close was a real show, not a request that was
    // turned away.
    EXPECT_EQ(HouseAds::counters().rewardedShows, 2);
    EXPECT_EQ(HouseAds::counters().rewardsEarned, 1);

    // A failed show pays nothing either and only logs.
    ASSERT_TRUE(waitForRewarded());
    watch(ShowOutcome::Fail, (int)RewardType::GemReward);
    EXPECT_EQ(grants(), Calls{"MainMenu.AdReward_Gem"});
    EXPECT_TRUE(Log::contains("HandleRewardedAdFailedToShow event received with message: "));
}

// The video is ready near 6.5 s and the countdown ends near 11.5 s, with a load check at about
// 10.5 s in between. The earned flag lives on the controller and not on the ad, so it outlasts the
// replacement until the close event pays out.
TEST_F(RewardDispatchTest, ThePayoutWaitsForTheCloseAndSurvivesTheNextLoadCheck) {
    bootWithVideo();
    HouseAds::setInteractive(true);  // the player closes the ad himself
    askForVideo((int)RewardType::CoinReward);
    run(7);  // past the countdown and past a load check that replaced the ad object
    ASSERT_TRUE(sky::AdsOverlay::isShowing());
    EXPECT_TRUE(sky::AdsOverlay::rewardEarned());
    EXPECT_TRUE(mediation().earnedReward);
    EXPECT_TRUE(grants().empty());
    sky::AdsOverlay::close();
    run(0.1);
    EXPECT_EQ(grants(), Calls{"MainMenu.AdReward_Coins"});
    EXPECT_FALSE(mediation().earnedReward);
}

// The slot holds one reward and is written before the show is attempted. The second request
// therefore changes what the running video pays, although it starts no video of its own.
TEST_F(RewardDispatchTest, AskingTwiceBeforeTheCloseGrantsOnlyTheSecondReward) {
    bootWithVideo();
    askForVideo((int)RewardType::CoinReward);
    askForVideo((int)RewardType::GemReward);  // the first is on screen: nothing else shows
    EXPECT_EQ(HouseAds::counters().rewardedShows, 1);
    run(5.5);
    EXPECT_EQ(grants(), Calls{"MainMenu.AdReward_Gem"});
}

// Passing false takes the refusal path. Unlike a grant, it resets the slot to None, whatever the
// reward was.
TEST_F(RewardDispatchTest, OnlyARefusedReviveIsRoutedAndEveryRefusalClearsTheSlot) {
    boot();
    for (RewardType r : {RewardType::Revive, RewardType::SkipCheckpoint, RewardType::Reward2x, RewardType::CoinReward,
                         RewardType::GemReward, RewardType::None}) {
        SCOPED_TRACE(rewardTypeName(r));
        clearGrants();
        dispatcher().rewardType = r;
        dispatcher().RewardMananger(false);
        EXPECT_EQ(grants(), r == RewardType::Revive ? Calls{"CanvasManager_.DoNotRewardPlayer"} : Calls{});
        EXPECT_EQ(dispatcher().rewardType, RewardType::None);
    }
}

TEST_F(RewardDispatchTest, ARewardForAScreenThatIsNotLoadedIsSkippedWithALogLine) {
    // Replaces the scene with one that has no HUD and no menu, so the dispatcher finds no receiver
    // and must log the skip instead of failing.
    engine.writeScene(0, "Boot", {{"objects", json::array({adsObject()})}});
    boot();
    dispatcher().rewardType = RewardType::Revive;
    dispatcher().Rewared();
    EXPECT_TRUE(Log::contains("Reward Revive skipped: no CanvasManager_ is loaded"));
    dispatcher().rewardType = RewardType::CoinReward;
    dispatcher().Rewared();
    EXPECT_TRUE(Log::contains("Reward CoinReward skipped: no MainMenu is loaded"));
    dispatcher().rewardType = RewardType::Revive;
    dispatcher().FaildReward();
    EXPECT_TRUE(Log::contains("Reward Revive refusal skipped: no CanvasManager_ is loaded"));
    // The slot is cleared even though nobody could be told of the refusal, so a stale Revive can't
    // reach a later payout.
    EXPECT_EQ(dispatcher().rewardType, RewardType::None);
}

// Right after boot no ad has been requested. The request leaves no trace but the reward slot,
// which is neither rolled back nor paid.
TEST_F(RewardDispatchTest, WithoutALoadedVideoTheFacadeDoesNothingAtAll) {
    boot();
    askForVideo((int)RewardType::Revive);
    EXPECT_EQ(dispatcher().rewardType, RewardType::Revive);  // set before the request, kept
    EXPECT_FALSE(facade().HasRewardedVideo());
    EXPECT_FALSE(Log::contains("Rewarded ad is not ready yet"));
    EXPECT_EQ(HouseAds::counters().rewardedShows, 0);
    run(0.1);
    EXPECT_TRUE(grants().empty());
}

// Two copies of the ads object wake in one scene. The first takes both static references; the
// second finds them taken and lives on unregistered.
TEST_F(RewardDispatchTest, TheFirstFacadeAndDispatcherToWakeStayRegistered) {
    engine.writeScene(0, "Boot", {{"objects", json::array({adsObject(), adsObject()})}});
    boot();
    auto managers = sky::GameObject::findObjectsOfType<AdsManager>();
    auto dispatchers = sky::GameObject::findObjectsOfType<AdRewardManager>();
    ASSERT_EQ(managers.size(), 2u);  // the second neither replaces the first nor goes away
    EXPECT_EQ(AdsManager::instance.get(), managers[0]);
    EXPECT_EQ(AdRewardManager::RM.get(), dispatchers[0]);

    sky::destroyImmediate(managers[0]->gameObject());
    // The reference turns empty when its object is destroyed, and the second manager doesn't step
    // in, because registration happens only on waking.
    EXPECT_FALSE(AdsManager::instance);
    // The copy is made from the root of the surviving object. It wakes while both references are
    // empty, so it claims them both.
    sky::GameObject* late = sky::instantiate(*managers[1]->gameObject().root());
    EXPECT_EQ(AdsManager::instance.get(), late->getComponent<AdsManager>());
    EXPECT_EQ(AdRewardManager::RM.get(), late->getComponent<AdRewardManager>());
}

TEST_F(RewardDispatchTest, AFacadeWithoutItsControllerStaysIdle) {
    boot();
    // With the controller reference removed, all three facade calls must return without
    // dereferencing it; the interstitial call also logs why it did nothing.
    facade().mediationScript = nullptr;
    EXPECT_FALSE(facade().HasRewardedVideo());
    facade().ShowRewardedVideo();
    facade().ShowInterstitial();
    EXPECT_TRUE(Log::contains("AdsManager.ShowInterstitial: no mediation script is set"));
}

}  // namespace
}  // namespace adstest
