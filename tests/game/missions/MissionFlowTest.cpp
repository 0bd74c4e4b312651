// The mission manager, its markers and tiers, the payout and step-up, the ring recovery
// and the result popups.
#include "MissionFixture.h"

#include <glm/gtc/constants.hpp>

#include "engine/core/Instantiate.h"
#include "game/level/BreakableObject.h"
#include "game/ads/AdRewardManager.h"
#include "game/missions/StartMission.h"
#include "game/missions/WinPopUp.h"

namespace missiontest {
namespace {

// A fixed 2 x 2 x 2 box that refers by name to the "Pieces" resource, so SetUp has to write that
// resource before the scene loads. The name is the key by which crateNamed finds the crate later.
json crate(const std::string& name, glm::vec3 at, const std::string& look = "Look") {
    return {{"name", name},
            {"position", {at.x, at.y, at.z}},
            {"components", json::array({{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
                                        {{"type", "BoxCollider"}, {"fields", {{"size", {2, 2, 2}}}}},
                                        {{"type", "BreakableObject"}, {"fields", {{"fragments", "Pieces"}}}}})},
            {"children", json::array({{{"name", look}}})}};
}

class FlowTest : public MissionTest {
protected:
    // Resources and courses are written first because loadScene comes last and its missions name
    // them. Ring 0 of a course is the start gate and counts by itself, so a line of 6 rings is a
    // run of 5 and a line of 4 is a run of 3.
    void SetUp() override {
        engine.writeResource("Pieces", {{"template",
                                         {{"name", "Pieces"},
                                          {"children", json::array({{{"name", "fragments"},
                                                                     {"children", json::array({piece(), piece(), piece()})}}})}}}});
        Course run;
        run.rings = line(6);
        writeCourse("Run", run);
        Course trial;
        trial.rings = line(4);
        trial.timeMode = true;
        writeCourse("Trial", trial);
        Course trap;
        trap.rings = line(3);
        trap.speedTrap = true;
        trap.leveltime = 60;
        trap.speedTarget = 100;
        writeCourse("Trap", trap);
        Course wreck;
        wreck.rings = line(2);
        wreck.destruction = true;
        wreck.leveltime = 60;
        wreck.timeMode = true;
        wreck.destructionAmount = 3;
        // Eight crates named "1" to "8" stand 30 apart, from x = 30 to x = 240 at z = 300, so one
        // hit cannot reach a neighbour.
        for (int i = 1; i <= 8; ++i) wreck.extraChildren.push_back(crate(std::to_string(i), {30.0f * i, 0, 300}));
        writeCourse("Wreck", wreck);
        // The order here is the index the tests pass to startMission and MissionPopupInit: 0 Run,
        // 1 Trial, 2 Trap, 3 Wreck, 4 the locked copy of Trial. The first argument is a different
        // number: it is the one in object names such as "Win 8" and "Thumb 8", so entry 0 opens
        // "Win 8".
        loadScene(json::array({mission(8, "Run", 0, 0, 500), mission(1, "Trial", 50, 0, 400),
                               mission(2, "Trap", 0, 0, 300), mission(0, "Wreck", 60, 3, 200),
                               mission(1, "Trial", 50, 0, 400, false)}));
    }
    static json piece() {
        return {{"name", "Piece"},
                {"components", json::array({{{"type", "Rigidbody"}}, {{"type", "BoxCollider"}, {"fields", {{"size", {0.5, 0.5, 0.5}}}}}})}};
    }
    // Puts the car 2.4 short of the target's centre, moving towards it at 8, and gives the physics
    // three steps to make contact. The car is then parked high and far away, so that it touches
    // nothing before the next hit.
    void hit(sky::GameObject& target) {
        place(target.transform().position() + glm::vec3(0, 0, -2.4f), {0, 0, 8});
        steps(3);
        place({0, 80, -200});
        steps(1);
    }
    // Looks only among objects that still have a BreakableObject. Callers dereference the result
    // at once, so the name must belong to a crate that is still there.
    sky::GameObject* crateNamed(const std::string& n) {
        for (auto* b : sky::GameObject::findObjectsOfType<BreakableObject>())
            if (b->gameObject().name() == n) return &b->gameObject();
        return nullptr;
    }
    std::string label(const std::string& name) { return textOf(name); }
};

TEST_F(FlowTest, AFirstRunIsAtTierZeroAndAWinPaysAndStepsUp) {
    missions().MissionPopupInit(0);
    EXPECT_EQ(label("Difficulty"), "Easy");
    EXPECT_EQ(label("Mission Title"), "Stunt");
    EXPECT_TRUE(active("Mission Panel"));
    EXPECT_TRUE(active("Thumb 8"));
    missions().MissionStartButton();
    EXPECT_FALSE(active("Mission Panel"));
    EXPECT_TRUE(active("Objective Panel"));
    EXPECT_EQ(label("Mission Reward"), "500");
    EXPECT_EQ(label("Mission Target"), "5");
    // Three wins: 500, 1000, 1500; the tier stops at 2.
    const int pays[] = {500, 1000, 1500, 1500};
    // The tier stored after each round. The payout uses the tier the round was played at, 500 *
    // (tier + 1), so round 1 is played at tier 1, pays 1000 and leaves tier 2. The running total
    // is 500, 1500, 3000, 4500.
    const int tiers[] = {1, 2, 2, 2};
    int coins = 0;
    for (int round = 0; round < 4; ++round) {
        // Round 0 was started above. Later rounds press start without another MissionPopupInit, so
        // the manager has to keep the chosen mission after a win.
        if (round > 0) missions().MissionStartButton();
        frames(1);
        missions().MissionAcceptButton();
        steps(2);
        EXPECT_FALSE(missions().gameObject().activeSelf()) << "the markers go while a mission runs";
        // Starts at ring 1 because the start gate has already been counted.
        for (int k = 1; k <= 5; ++k) passRing(k);
        // The win is reported five seconds after the last ring; 5.1 lands just past that.
        run(5.1);
        coins += pays[round];
        EXPECT_EQ(store->getInt("Coins", 0), coins) << "round " << round;
        EXPECT_FLOAT_EQ(store->getFloat("EarnCash", 0), (float)coins);
        EXPECT_EQ(store->getInt("Mission0", 0), tiers[round]);
        auto* popup = object("Win 8");
        EXPECT_EQ(popup->findDescendant("Reward")->getComponent<sky::Text>()->text, std::to_string(pays[round]));
        EXPECT_EQ(popup->findDescendant("Target")->getComponent<sky::Text>()->text, "5/5");
        popup->getComponent<WinPopUp>()->GameContinue();
        // The course is looked for only after a frame has passed, which gives its removal time to
        // take effect.
        frames(1);
        EXPECT_FALSE(course()) << "the course is gone";
        EXPECT_TRUE(missions().gameObject().activeSelf()) << "the markers are back";
        EXPECT_FALSE(active("Counter"));
    }
    // The win tally goes up by one a round whatever the tier, so the two wins at the top tier
    // count as well.
    EXPECT_FLOAT_EQ(store->getFloat("Stunt", 0), 4.0f);
}

TEST_F(FlowTest, TierTwoTightensEveryKindAndTriplesTheReward) {
    // Writes the tiers straight to the store, which saves winning each mission twice. Entry 4 is
    // left alone.
    for (int i = 0; i < 4; ++i) store->setInt(MissionBoard::tierKey(i), 2);
    missions().MissionPopupInit(1);
    EXPECT_EQ(label("Difficulty"), "Hard");
    EXPECT_TRUE(active("Time Badge"));
    missions().MissionStartButton();
    // The record's 50 seconds lose 10 at tier 2, and the reward is 400 * 3 = 1200.
    EXPECT_FLOAT_EQ(course()->leveltime, 40.0f);
    EXPECT_EQ(label("Mission Time"), "40");
    EXPECT_EQ(label("Mission Reward"), "1200");
    missions().MissionRejectButton();
    // Lets the rejected course go before the next popup is set up, so that course() below finds
    // the new one.
    frames(1);

    missions().MissionPopupInit(2);
    missions().MissionStartButton();
    // The course's own target of 100 gains 40 at tier 2.
    EXPECT_FLOAT_EQ(course()->speedtrap_Target, 140.0f);
    EXPECT_EQ(label("Mission Target"), "140");
    missions().MissionRejectButton();
    frames(1);

    missions().MissionPopupInit(3);
    missions().MissionStartButton();
    // The record's 3 gains 10 at tier 2, and the reward is 200 * 3 = 600.
    EXPECT_EQ(course()->destructionAmout, 13);
    EXPECT_EQ(label("Mission Target"), "13");
    EXPECT_EQ(label("Mission Reward"), "600");
}

TEST_F(FlowTest, ALockedMissionShowsTheLockAndCannotStart) {
    missions().MissionPopupInit(4);
    EXPECT_EQ(label("Difficulty"), "Complete Achievement to Unlock!");
    EXPECT_TRUE(active("Lock"));
    EXPECT_FALSE(active("Start"));
    // Calls the handler although the button is hidden: the refusal has to be in the manager itself
    // and not only in what the panel shows.
    missions().MissionStartButton();
    EXPECT_FALSE(course());
}

// The count starts at 1 for the gate, so two crates reach a target of 3. Crate 5 goes before crate
// 2 because, unlike rings, targets have no order.
TEST_F(FlowTest, ADestructionRunCountsAnyTargetAndWinsAtTheTarget) {
    startMission(3);
    EXPECT_TRUE(active("Destruction Panel"));
    hit(*crateNamed("5"));
    EXPECT_EQ(textOf("Destruction Panel", 1), "02/3") << "the start gate is in the count";
    hit(*crateNamed("2"));
    EXPECT_EQ(textOf("Destruction Panel", 1), "03/3");
    EXPECT_TRUE(course()->winPending());
    // This tally holds crates only: 2, while the HUD reads 3 with the gate.
    EXPECT_FLOAT_EQ(store->getFloat("DestroyLogs", 0), 2.0f);
    run(5.1);
    auto* popup = object("Win 0");
    EXPECT_TRUE(popup->activeInHierarchy());
    EXPECT_EQ(popup->findDescendant("Target")->getComponent<sky::Text>()->text, "3/3");
    // Destruction wins are tallied by tier: this key belongs to tier 0, and a win at tier 2 goes
    // to "DestructionHard".
    EXPECT_FLOAT_EQ(store->getFloat("DestructionEasy", 0), 1.0f);
}

TEST_F(FlowTest, ADestructionTargetCountedAfterTheTimeIsUpLoses) {
    startMission(3);
    course()->timeMode = false;  // the count alone decides, with no time left
    // Set after the start, which would otherwise fill in the mission's own time. The loss then
    // comes from the hit itself: the count reaches 2 of 3 with nothing left on the clock.
    course()->leveltime = 0;
    hit(*crateNamed("1"));
    EXPECT_EQ(textOf("Destruction Panel", 1), "02/3");
    EXPECT_TRUE(active("Lose PopUp"));
}

// The two halves of the line have different sources. The 3 is what was counted, the gate and two
// crates; the 13 is the record's 3 plus 10 for tier 2, even though the running course was cut to
// 3.
TEST_F(FlowTest, TheDestructionResultLineAtTierTwoAddsTenToTheBaseTarget) {
    store->setInt("Mission3", 2);
    startMission(3);
    course()->destructionAmout = 3;  // short run: the line still reads the record's target
    hit(*crateNamed("1"));
    hit(*crateNamed("2"));
    run(5.1);
    EXPECT_EQ(object("Win 0")->findDescendant("Target")->getComponent<sky::Text>()->text, "3/13");
    EXPECT_FLOAT_EQ(store->getFloat("DestructionHard", 0), 1.0f);
    EXPECT_EQ(store->getInt("Coins", 0), 600);
}

// Marker 0 stands at x = 1000. The limit is inclusive: 501 away hides the sign and exactly 500
// shows it. The waits leave the marker time to look at the distance again, so don't shorten them
// to a single frame.
TEST_F(FlowTest, TheMarkerSignShowsWithinFiveHundredUnits) {
    sky::GameObject* sign = missions().gameObject().child(0)->child(0);
    place({1000 - 501, 0, 0});
    run(3.1);
    EXPECT_FALSE(sign->activeSelf());
    place({1000 - 500, 0, 0});
    run(1.05);
    EXPECT_TRUE(sign->activeSelf());
}

// The popup belongs to the moment of entry, not to being inside. Moving within the marker or
// rejecting the mission there opens nothing; the car has to leave and come back.
TEST_F(FlowTest, EnteringAMarkerTwiceOpensThePopupOnceAndRejectKeepsItClosed) {
    sky::Log::clear();
    place({1000, 0, 0});
    steps(2);
    place({1001, 0, 1});
    steps(2);
    int opened = 0;
    // The comparison adds 1 for a matching line and 0 otherwise. The log was cleared first, so
    // only openings from this entry are counted.
    for (const std::string& l : sky::Log::lines()) opened += l.find("Mission Init Popup") != std::string::npos;
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(active("Mission Panel"));
    missions().MissionStartButton();
    ASSERT_TRUE(course());
    missions().MissionRejectButton();
    frames(1);
    EXPECT_FALSE(course());
    EXPECT_FALSE(sky::GameObject::findObjectOfType<LevelManager>()) << "the course is destroyed";
    EXPECT_FALSE(active("Objective Panel"));
    EXPECT_FALSE(active("Mission Panel"));
    EXPECT_FALSE(active("Counter"));
    steps(3);
    EXPECT_FALSE(active("Mission Panel")) << "still inside: no second popup";
    place({0, 0, -300});
    steps(2);
    place({1000, 0, 0});
    steps(2);
    EXPECT_TRUE(active("Mission Panel"));
}

TEST_F(FlowTest, AMarkerOpensAgainAfterAMissionStartedFromIt) {
    place({4000 - 3, 0, 0});  // marker 3
    steps(2);
    ASSERT_TRUE(active("Mission Panel"));
    missions().MissionStartButton();
    frames(1);
    missions().MissionAcceptButton();  // the markers go; the car leaves unseen
    steps(2);
    course()->levelState = 0;
    missions().LevelClear_();
    missions().gameObject().setActive(true);
    frames(1);
    // The markers were switched off with the car inside, so the marker had no ordinary exit to
    // react to. If it still held the car as inside, this entry would look like the same stay and
    // open nothing.
    place({4000, 0, 0});
    steps(2);
    EXPECT_TRUE(active("Mission Panel"));
}

// The ring to return to is collectedRings - 1: index 0 at the start, and index 3 once three more
// rings make the count 4. Past the start the car also faces half a turn away from the ring's own
// rotation.
TEST_F(FlowTest, RespawnPutsTheCarBackOnTheLastRing) {
    startMission(0);
    hud().RespawnTocheckpoint();
    EXPECT_EQ(car()->transform().position(), course()->ringPosition[0]);
    float start = course()->ringsobject[0]->transform().eulerAngles().y;
    EXPECT_NEAR(car()->transform().eulerAngles().y, start, 0.5f) << "at the start: not turned";
    passRing(1);
    passRing(2);
    passRing(3);
    ASSERT_EQ(course()->collectedRings, 4);
    hud().RespawnTocheckpoint();
    EXPECT_EQ(car()->transform().position(), course()->ringPosition[3]);
    glm::quat turned = course()->ringsobject[3]->transform().rotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    // q and -q are the same rotation, so the sign of the dot product is dropped. A value above
    // 0.999 allows about 5 degrees of difference.
    EXPECT_GT(std::abs(glm::dot(car()->transform().rotation(), turned)), 0.999f);
}

// The skip only moves the car, to the ring at index collectedRings. The count goes up when that
// ring notices the car, which is why the steps come before the check.
TEST_F(FlowTest, AGemSkipMovesTheCarIntoTheNextRingAndNeverGoesBelowZero) {
    store->setInt("Gems", 1);
    startMission(0);
    passRing(1);
    ASSERT_EQ(course()->collectedRings, 2);
    hud().SkipCheckpoint();
    EXPECT_EQ(car()->transform().position(), course()->ringPosition[2]);
    steps(2);
    EXPECT_EQ(course()->collectedRings, 3) << "the ring counts the car standing in it";
    // The default of -1 tells a stored zero from a key that was never written.
    EXPECT_EQ(store->getInt("Gems", -1), 0);
    hud().SkipCheckpoint();
    EXPECT_TRUE(active("Skip PopUp"));
    EXPECT_EQ(store->getInt("Gems", -1), 0);
    EXPECT_EQ(course()->collectedRings, 3);
    hud().SkipPopupOFF();
    EXPECT_FALSE(active("Skip PopUp"));
}

TEST_F(FlowTest, AVideoSkipMovesTheCarAfterATenthOfASecondWithoutAGem) {
    sky::GameObject* ads = sky::createGameObject("Ads");
    auto* rm = ads->addComponent<AdRewardManager>();
    // Gives the new manager a frame to start up before a reward is asked of it.
    frames(1);
    startMission(0);
    hud().skipPopup->setActive(true);
    // Stands in for a watched video: the reward type is what tells RewardPlayer to skip a ring.
    // The move is delayed, so the car must still be elsewhere right after the call.
    rm->rewardType = RewardType::SkipCheckpoint;
    hud().RewardPlayer();
    EXPECT_NE(car()->transform().position(), course()->ringPosition[1]);
    run(0.12);
    EXPECT_EQ(car()->transform().position(), course()->ringPosition[1]);
    EXPECT_FALSE(active("Skip PopUp"));
    steps(2);
    EXPECT_EQ(course()->collectedRings, 2);
    EXPECT_EQ(store->getInt("Gems", 0), 0);
}

// The clearing hangs on the popup being switched off, and the popup's name and the objective panel
// decide whether it happens. One popup is therefore hidden three times, and only the last time may
// remove the course.
TEST_F(FlowTest, HidingAResultPopupClearsTheCourseUnlessItIsTheInfoPanelOrAnObjectiveIsOpen) {
    startMission(0);
    for (int k = 1; k <= 5; ++k) passRing(k);
    run(5.1);
    sky::GameObject* popup = object("Win 8");
    ASSERT_TRUE(popup->activeSelf());
    // The info panel leaves the course where it is.
    popup->setName("Mission Info Panel");
    popup->setActive(false);
    frames(1);
    EXPECT_TRUE(course());
    popup->setName("Win 8");
    popup->setActive(true);
    // A new course waiting behind its objective panel is not touched either.
    object("Objective Panel")->setActive(true);
    popup->setActive(false);
    frames(1);
    EXPECT_TRUE(course());
    object("Objective Panel")->setActive(false);
    // It has to be shown again first, since switching off an object that is already off changes
    // nothing.
    popup->setActive(true);
    popup->setActive(false);
    frames(1);
    EXPECT_FALSE(course());
    EXPECT_FALSE(active("Counter")) << "the free-roam HUD is back";
}

// The win has already stored tier 1, so the restarted course gets 50 - 5 = 45 seconds and a reward
// of 400 * 2 = 800.
TEST_F(FlowTest, RestartingAWonMissionStartsItAtTheNextTier) {
    startMission(1);
    for (int k = 1; k <= 3; ++k) passRing(k);
    run(5.1);
    ASSERT_EQ(store->getInt("Mission1", 0), 1);
    object("Win 1")->getComponent<WinPopUp>()->MissionRestart_FreeMode("Time Trail");
    frames(3);
    ASSERT_TRUE(course());
    EXPECT_FALSE(object("Win 1")->activeSelf());
    EXPECT_TRUE(active("Objective Panel"));
    EXPECT_FLOAT_EQ(course()->leveltime, 45.0f);
    EXPECT_EQ(label("Mission Reward"), "800");
    EXPECT_EQ(sky::GameObject::findObjectsOfType<LevelManager>().size(), 1u) << "one course at a time";
}

// Time is frozen again before each exit because the one before has just set it back to 1; without
// that, the later checks would pass whatever Home and LevelScreen do.
TEST_F(FlowTest, LeavingFromAResultPopupAlwaysUnfreezesTime) {
    sky::Time::setTimeScale(0);
    object("Win 1")->getComponent<WinPopUp>()->Restart();
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
    sky::Time::setTimeScale(0);
    object("Win 1")->getComponent<WinPopUp>()->Home();
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
    sky::Time::setTimeScale(0);
    object("Win 1")->getComponent<WinPopUp>()->LevelScreen();
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace missiontest
