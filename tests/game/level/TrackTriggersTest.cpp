// Checkpoint gates, the fail zone with its revive offer, and the finish.
#include "game/career_support/CareerFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/sdk/ads/AdsOverlay.h"
#include "game/level/CheckPoint.h"
#include "game/level/CheckpointManager.h"
#include "game/level/EndPoint.h"
#include "game/level/LevelStatus.h"

namespace careertest {
namespace {

class TrackTriggersTest : public CareerTest {
protected:
    void SetUp() override {
        returningPlayer();
        load(3);
        frames(1);  // the checkpoint gates are placed on the first frame
    }
    std::vector<CheckPoint*> gates() { return sky::GameObject::findObjectsOfType<CheckPoint>(); }
    sky::GameObject& gate(size_t i) {
        // Gates disappear once passed: find them by their place in the list.
        auto* list = sky::GameObject::findObjectOfType<CheckpointManager>();
        glm::vec3 p = list->Checkpoints.at(i)->position();
        for (CheckPoint* g : sky::GameObject::findObjectsOfType<CheckPoint>())
            if (glm::length(g->transform().position() - p) < 1e-3f) return g->gameObject();
        // A reference has to be returned, so a gate that is gone ends the test with a message
        // naming the entry.
        throw std::runtime_error("no active gate at list entry " + std::to_string(i));
    }
    sky::GameObject& failZone() { return sky::GameObject::findObjectOfType<LevelStatus>()->gameObject(); }
    sky::GameObject& finish() { return sky::GameObject::findObjectOfType<EndPoint>()->gameObject(); }
    void fall() {
        place(failZone().transform().position());
        steps(2);
    }
};

TEST_F(TrackTriggersTest, AGateCountsOnceAndGoesAway) {
    size_t before = gates().size();
    // Taken before the pass, because gate(0) can no longer find the gate once it is inactive; the
    // object itself still exists and can be asked for its state and position.
    sky::GameObject& first = gate(0);
    sky::Log::clear();
    driveInto(first);
    EXPECT_EQ(GameManager::checkPointCount, 1);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(gates().size(), before - 1);
    EXPECT_TRUE(sky::Log::contains("play \"Coin\""));
    // Back through the same place: nothing more.
    place(first.transform().position() + glm::vec3(0, 1, -10));
    steps(2);
    driveInto(first);
    EXPECT_EQ(GameManager::checkPointCount, 1);
}

TEST_F(TrackTriggersTest, OnlyTheCarSetsOffATrigger) {
    sky::GameObject* crate = sky::createGameObject("Crate");
    // The crate has a body and a collider like anything that can touch a trigger, so if nothing
    // happens it is because it is not the car.
    crate->addComponent<sky::Rigidbody>();
    crate->addComponent<sky::BoxCollider>();
    crate->transform().setPosition(failZone().transform().position());
    steps(3);
    EXPECT_EQ(GameManager::checkPointCount, 0);
    EXPECT_FALSE(active(hud("Level Failed")));
    EXPECT_FALSE(failZone().getComponent<LevelStatus>()->isTriggered);
}

TEST_F(TrackTriggersTest, AFallBeforeAnyCheckpointFailsTheLevelAtOnce) {
    fall();
    EXPECT_TRUE(active(hud("Level Failed")));
    EXPECT_FALSE(active(hud("Revive Offer")));
    // The popup comes at once but the car is hidden a little later, so it must still be active
    // here and be gone after the half second below.
    EXPECT_TRUE(active(car()));
    EXPECT_TRUE(failZone().getComponent<LevelStatus>()->isTriggered);
    run(0.5);
    EXPECT_FALSE(gm().car_->activeSelf());
    // The flag is set for the fall and cleared again by the time the car is hidden, so the zone
    // can react to a later one.
    EXPECT_FALSE(failZone().getComponent<LevelStatus>()->isTriggered);
    EXPECT_EQ(sky::Time::timeScale(), 1.0f) << "the failed popup does not stop time";
}

TEST_F(TrackTriggersTest, AFallAfterCheckpointsOffersTheReviveAndHidesTheCar) {
    driveInto(gate(0));
    driveInto(gate(1));
    ASSERT_EQ(GameManager::checkPointCount, 2);
    fall();
    EXPECT_TRUE(active(hud("Revive Offer")));
    EXPECT_FALSE(active(hud("Level Failed")));
    run(0.6);
    EXPECT_FALSE(gm().car_->activeSelf());
}

TEST_F(TrackTriggersTest, TheFinishShowsTheResultTwoSecondsLaterOnce) {
    sky::Log::clear();
    driveInto(finish());
    EXPECT_TRUE(sky::Log::contains("play \"Audience applauding\""));
    // The collider is switched off on contact, which keeps the finish from starting a second
    // countdown while the first is running.
    EXPECT_FALSE(finish().getComponent<sky::BoxCollider>()->enabled());
    // The two runs bracket the delay: nothing may show at 1.8 s, and the popup must be up at 2.1
    // s.
    run(1.8);
    EXPECT_FALSE(active(hud("Level Complete")));
    run(0.3);
    EXPECT_TRUE(active(hud("Level Complete")));
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    EXPECT_EQ(store->getInt("Coins", 0), 2000);
    // Through the finish again: the collider is off, and nothing more is paid.
    sky::Time::setTimeScale(1);
    driveInto(finish());
    run(2.5);
    EXPECT_EQ(store->getInt("Coins", 0), 2000);
}

TEST_F(TrackTriggersTest, TheFinishOfTheFirstRunShowsTheEndPanelWithoutAnAdvert) {
    // The set-up has already loaded a level as a returning player, so the flag is put back to 0
    // and the first-run scene loaded over it. Finishing that level writes 1.
    store->setInt("IsFirstTime", 0);
    startAds();
    load(2);
    gm().WelcomeLevelStart();
    // With the adverts up and a video ready, an unchanged interstitial count means that the first
    // run asked for none, not that the adverts had yet to start.
    ASSERT_TRUE(waitForVideo());
    int shows = sky::HouseAds::counters().interstitialShows;
    frames(1);
    driveInto(finish());
    run(2.1);
    EXPECT_TRUE(active(hud("Welcome End")));
    EXPECT_FALSE(active(hud("Level Complete")));
    EXPECT_EQ(store->getInt("IsFirstTime", 0), 1);
    EXPECT_EQ(sky::HouseAds::counters().interstitialShows, shows);
    // The first run ends without a payout, unlike the 2000 coins of a normal finish.
    EXPECT_EQ(store->getInt("Coins", 0), 0);
}

}  // namespace
}  // namespace careertest
