// The revive offer after a fall: a watched video puts the car back on its last
// checkpoint; a refusal, a failed or an unfinished video do not.
#include "game/career_support/CareerFixture.h"

#include "engine/sdk/ads/AdsOverlay.h"
#include "engine/ui/Ui.h"
#include "game/ads/AdRewardManager.h"
#include "game/level/CheckPoint.h"
#include "game/level/CheckpointManager.h"
#include "game/level/LevelStatus.h"

namespace careertest {
namespace {

// Plays the revive offer from the fall to its outcome with a scripted advert. The set-up loads a
// level with a rewarded video ready; the helpers then pass gates to raise the static checkpoint
// count, drop the car into a fail zone, and choose how the next video ends. The count decides
// which list entry the car returns to, so gates have to be passed before the fall. The outcome is
// read from the popups, from whether the car is active, and from its position.
class ReviveTest : public CareerTest {
protected:
    // The adverts start before the level loads, and the test waits until a video is ready, since
    // without one the offer cannot be taken up. The list belongs to the scene loaded here, so the
    // pointer is good only until another load.
    void SetUp() override {
        returningPlayer();
        startAds();
        load(3);
        ASSERT_TRUE(waitForVideo());
        list = sky::GameObject::findObjectOfType<CheckpointManager>();
        ASSERT_GE(list->Checkpoints.size(), 2u);
    }
    // Passes the first `n` gates, in list order.
    void passGates(int n) {
        for (int i = 0; i < n; ++i) {
            glm::vec3 p = list->Checkpoints[i]->position();
            // The car is set 1 m above the entry and turned to its heading, and two physics steps
            // let the gate's trigger notice it.
            place(p + glm::vec3(0, 1, 0), list->Checkpoints[i]->eulerAngles().y);
            steps(2);
        }
        // Checks that every gate was counted, because the tests work out the revive position from
        // this number.
        ASSERT_EQ(GameManager::checkPointCount, n);
    }
    void fall() {
        place(sky::GameObject::findObjectOfType<LevelStatus>()->transform().position());
        steps(2);
        run(0.6);  // the zone hides the car
    }
    void watch(sky::ShowOutcome outcome) {
        // The outcome has to be scripted before the video is requested, as it applies to the next
        // show.
        sky::HouseAds::scriptNextShow(outcome);
        gm().WatchVideoToRevive();
        run(1.5);
        ASSERT_FALSE(sky::AdsOverlay::isShowing());
    }
    CheckpointManager* list = nullptr;
};

TEST_F(ReviveTest, AWatchedVideoPutsTheCarStillAboveTheLastCheckpointTurnedAsIt) {
    passGates(2);
    // Turn the second checkpoint so its rotation shows on the car.
    list->Checkpoints[1]->setEulerAngles({0, 30, 0});
    fall();
    ASSERT_TRUE(active(hud("Revive Offer")));
    sky::GameObject* carObject = gm().car_.get();
    ASSERT_FALSE(carObject->activeSelf());

    sky::HouseAds::scriptNextShow(sky::ShowOutcome::Complete);
    gm().WatchVideoToRevive();
    EXPECT_FALSE(active(hud("Revive Offer")));
    EXPECT_TRUE(sky::AdsOverlay::isShowing());
    EXPECT_EQ(AdRewardManager::RM->rewardType, RewardType::Revive);
    EXPECT_FALSE(carObject->activeSelf()) << "the car waits hidden while the video plays";
    // Waits for the car to come back, for at most 200 frames, and stops on the first frame it is
    // active. The checks below thus see it before gravity has moved it noticeably.
    for (int i = 0; i < 200 && carObject->activeSelf() == false; ++i) frames(1);
    ASSERT_TRUE(carObject->activeSelf());

    // Two passes mean the entry at index 2 - 1 = 1, and the car is put 2.5 m above it.
    glm::vec3 want = list->Checkpoints[1]->position() + glm::vec3(0, 2.5f, 0);
    EXPECT_LT(glm::length(carObject->transform().position() - want), 1e-3f);
    EXPECT_NEAR(carObject->transform().eulerAngles().y, 30.0f, 0.01f);
    EXPECT_LT(glm::length(carObject->getComponent<sky::Rigidbody>()->velocity()), 1e-3f);
    EXPECT_FALSE(active(hud("Revive Offer")));
    EXPECT_FALSE(active(hud("Level Failed")));

    // It drives on from there; a second fall asks again and hides the car again.
    run(1);
    EXPECT_TRUE(carObject->activeSelf());
    fall();
    EXPECT_TRUE(active(hud("Revive Offer")));
    EXPECT_FALSE(carObject->activeSelf());
}

TEST_F(ReviveTest, DecliningFailsTheLevelHidesTheCarAndAsksForAnInterstitial) {
    passGates(1);
    fall();
    // The counter runs on across shows, so the test compares with its value before the refusal.
    int shows = sky::HouseAds::counters().interstitialShows;
    ASSERT_TRUE(sky::Ui::click(*hud("Decline Button")));
    EXPECT_FALSE(active(hud("Revive Offer")));
    EXPECT_TRUE(active(hud("Level Failed")));
    EXPECT_FALSE(gm().car_->activeSelf());
    EXPECT_EQ(sky::HouseAds::counters().interstitialShows, shows + 1);
}

TEST_F(ReviveTest, AVideoClosedBeforeItsEndBringsTheOfferBack) {
    passGates(1);
    fall();
    watch(sky::ShowOutcome::Close);
    EXPECT_TRUE(active(hud("Revive Offer")));
    EXPECT_FALSE(gm().car_->activeSelf());
    // The waiting flag must be cleared too, so that the offer that came back is not still tied to
    // the closed video.
    EXPECT_FALSE(gm().awaitingReviveVideo());
}

// Built on CareerTest and not on ReviveTest, whose set-up insists on a loaded video.
TEST_F(CareerTest, WithNoVideoLoadedTheReviveOfferStaysOpen) {
    returningPlayer();
    // Has to come before the adverts start, or a video could load before the failure is switched
    // on.
    sky::HouseAds::setLoadsFail(true);
    startAds();
    load(3);
    run(1);
    // One counted checkpoint is enough for ResumeLevel() to make the offer; with none the level
    // would fail outright.
    GameManager::checkPointCount = 1;
    gm().ResumeLevel();
    ASSERT_TRUE(active(hud("Revive Offer")));
    run(0.6);
    EXPECT_FALSE(sky::Ui::click(*hud("Watch Button"))) << "the watch button is greyed out";
    // Calls the handler directly, past the greyed-out button, to show that it also refuses by
    // itself and leaves the offer open.
    gm().WatchVideoToRevive();
    EXPECT_TRUE(active(hud("Revive Offer")));
    EXPECT_FALSE(gm().awaitingReviveVideo());
    EXPECT_TRUE(sky::Log::contains("no rewarded video is ready"));
    // The switch is set through a static call and not on this fixture, so it is put back for the
    // tests that follow.
    sky::HouseAds::setLoadsFail(false);
}

TEST_F(ReviveTest, AFailedVideoIsARefusal) {
    passGates(1);
    fall();
    // The dispatcher's refusal path (a Revive video that failed).
    AdRewardManager::RM->rewardType = RewardType::Revive;
    AdRewardManager::RM->RewardMananger(false);
    EXPECT_TRUE(active(hud("Level Failed")));
    EXPECT_FALSE(active(hud("Revive Offer")));
}

TEST_F(ReviveTest, MoreCountedPassesThanListEntriesUseTheLastEntry) {
    passGates(1);
    fall();
    // Puts the count past the end: with 2 entries it becomes 5, and index 4 does not exist. The
    // revive must fall back to the last entry and log it, not read beyond the list.
    GameManager::checkPointCount = (int)list->Checkpoints.size() + 3;
    gm().Revive_Reward();
    glm::vec3 want = list->Checkpoints.back()->position() + glm::vec3(0, 2.5f, 0);
    EXPECT_LT(glm::length(gm().car_->transform().position() - want), 1e-3f);
    EXPECT_TRUE(sky::Log::contains("is not in the list"));
}

}  // namespace
}  // namespace careertest
