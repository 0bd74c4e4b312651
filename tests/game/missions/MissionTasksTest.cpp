// The course runner's task kinds, their win and loss rules and what the HUD shows.
#include "MissionFixture.h"

#include "engine/core/Instantiate.h"

namespace missiontest {
namespace {

// Turns miles per hour into the metres per second that velocities use: 50 mph is about 22.35 m/s.
constexpr float kMphToMs = 1.0f / 2.23694f;

// Six rings make a run of five: collectedRings includes the start gate, while the HUD leaves it
// out, so a count of 1 reads "0/5". The waits of 4.8 and then 0.3 seconds close in on the
// five-second delay from both sides.
TEST_F(MissionTest, AnUntimedRingRunCountsFromZeroAndReportsTheWinFiveSecondsLater) {
    Course c;
    c.rings = line(6);
    writeCourse("Run", c);
    loadScene(json::array({mission(8, "Run", 0, 0, 500)}));
    sky::Log::clear();
    startMission(0);
    ASSERT_TRUE(course());
    EXPECT_EQ(course()->collectedRings, 1) << "the start gate counts at once";
    EXPECT_FALSE(sky::Log::contains("RingSound")) << "and silently";
    EXPECT_EQ(counter(), "0/5");
    EXPECT_TRUE(active("Respawn")) << "a stunt run offers the respawn";
    EXPECT_TRUE(active("Skip"));
    passRing(1);
    EXPECT_TRUE(sky::Log::contains("RingSound"));
    for (int k = 2; k <= 5; ++k) passRing(k);
    EXPECT_EQ(counter(), "5/5");
    EXPECT_FALSE(active("Skip")) << "nothing is left to skip";
    EXPECT_EQ(course()->levelState, 0);
    run(4.8);
    EXPECT_FALSE(active("Win 8"));
    run(0.3);
    EXPECT_TRUE(active("Win 8"));
    EXPECT_EQ(store->getInt("Coins", 0), 500);
}

// Only the next ring is switched on. Counting it hides it and shows the one after, which keeps the
// order without comparing positions.
TEST_F(MissionTest, ARingAheadOfTheNextOneIsNotCounted) {
    Course c;
    c.rings = line(5);
    writeCourse("Run", c);
    loadScene(json::array({mission(8, "Run", 0, 0, 500)}));
    startMission(0);
    // Ring 3 is not even shown while ring 1 is the next; driving there does nothing.
    EXPECT_FALSE(course()->ringsobject[3]->activeSelf());
    passRing(3);
    EXPECT_EQ(course()->collectedRings, 1);
    passRing(1);
    EXPECT_EQ(course()->collectedRings, 2);
    EXPECT_FALSE(course()->ringsobject[1]->activeSelf());
    EXPECT_TRUE(course()->ringsobject[2]->activeSelf());
}

TEST_F(MissionTest, ATimeTrialThatRunsOutFailsAtOnce) {
    Course c;
    c.rings = line(6);
    c.timeMode = true;
    writeCourse("Trial", c);
    // The 12 seconds come from the mission's record; the course only says that the run is timed.
    loadScene(json::array({mission(1, "Trial", 12, 0, 400)}));
    startMission(0);
    EXPECT_TRUE(active("Timer"));
    passRing(1);
    passRing(2);
    sky::Log::clear();
    run(12.5);
    EXPECT_TRUE(sky::Log::contains("Level failed"));
    EXPECT_TRUE(active("Lose PopUp"));
    EXPECT_FALSE(active("Timer"));
    EXPECT_TRUE(course()->gameover);
    // A later finish pays nothing.
    for (int k = 3; k <= 5; ++k) passRing(k);
    // Longer than the five seconds a win takes to be reported, so a late win would have shown by
    // now.
    run(6);
    EXPECT_FALSE(active("Win 1"));
    EXPECT_EQ(store->getInt("Coins", 0), 0);
}

TEST_F(MissionTest, TheTimerTurnsRedAtTenSeconds) {
    Course c;
    c.rings = line(3);
    c.timeMode = true;
    writeCourse("Trial", c);
    loadScene(json::array({mission(1, "Trial", 20, 0, 400)}));
    startMission(0);
    auto* t = object("Timer")->child(1)->getComponent<sky::Text>();
    // The extra 1/60 is what the next frame takes off, leaving 10.4 when the text is written. Both
    // 10.4 and 9.6 round to "10", so the pair shows that the colour follows the exact time and not
    // the rounded text.
    course()->leveltime = 10.4f + 1.0f / 60;
    frames(1);
    EXPECT_EQ(t->text, "10");
    EXPECT_EQ(t->color, sky::Color::white());
    course()->leveltime = 9.6f + 1.0f / 60;
    frames(1);
    EXPECT_EQ(t->text, "10");
    EXPECT_EQ(t->color, (sky::Color{1, 0, 0, 1}));
}

// The first trap is always passed at 50 mph; secondMph is the speed at the second, and sum is the
// text the HUD should then show.
struct TrapCase {
    const char* name;
    float secondMph;
    bool won;
    const char* sum;
};

class SpeedTrapTest : public MissionTest, public ::testing::WithParamInterface<TrapCase> {};

// Three rings are the start gate and two traps, hence "1/2" after the first. Speeds are added up
// and compared with 100 only at the last trap, where the panel changes from the trap count to the
// sum.
TEST_P(SpeedTrapTest, TheTrapsAddUpAndTheLastOneDecides) {
    Course c;
    c.rings = line(3);
    c.speedTrap = true;
    c.leveltime = 60;
    c.speedTarget = 100;
    writeCourse("Trap", c);
    loadScene(json::array({mission(2, "Trap", 0, 0, 300)}));
    startMission(0);
    EXPECT_EQ(textOf("Score PopUp", 1), "100") << "the target, whole";
    passRing(1, {0, 0, 50 * kMphToMs});
    EXPECT_EQ(textOf("Current"), "50");
    EXPECT_EQ(textOf("Speed Trap Panel", 1), "1/2");
    passRing(2, {0, 0, GetParam().secondMph * kMphToMs});
    EXPECT_EQ(textOf("Current"), GetParam().sum);
    EXPECT_EQ(textOf("Speed Trap Panel", 1), GetParam().sum);
    EXPECT_EQ(active("Lose PopUp"), !GetParam().won);
    EXPECT_EQ(course()->winPending(), GetParam().won);
}

// One case on each side of the target: 50 + 60 = 110 wins and 50 + 20 = 70 loses. The names become
// part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, SpeedTrapTest,
                         ::testing::Values(TrapCase{"Reached", 60, true, "110"}, TrapCase{"Short", 20, false, "70"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A speed-trap run of four rings against an 8 s clock, started.
class TimedTrapTest : public MissionTest {
protected:
    void startTimedTrapRun() {
        Course c;
        c.rings = line(4);
        c.speedTrap = true;
        c.timeMode = true;
        c.speedTarget = 100;
        writeCourse("Trap", c);
        loadScene(json::array({mission(2, "Trap", 8, 0, 300)}));
        startMission(0);
    }
};

// Nine seconds outlast the 8 second clock, yet the loss has to wait for a trap. Passing the first
// one is what makes the run look at the time.
TEST_F(TimedTrapTest, ASpeedTrapRunLostWhenTheTimeRunsOutAfterTheFirstTrap) {
    startTimedTrapRun();
    run(9);
    EXPECT_FALSE(active("Lose PopUp")) << "before the first trap the countdown decides nothing";
    passRing(1, {0, 0, 10});
    EXPECT_TRUE(active("Lose PopUp")) << "a trap passed after the time is up loses";
}

// No second trap is passed here. Once one trap has been counted, the countdown ends the run by
// itself: 8.5 seconds is enough to use up what is left of the 8.
TEST_F(TimedTrapTest, ATrapAfterTheFirstLosesOnceTheCountdownEnds) {
    startTimedTrapRun();
    passRing(1, {0, 0, 10});
    EXPECT_FALSE(active("Lose PopUp"));
    run(8.5);
    EXPECT_TRUE(active("Lose PopUp"));
}

// The listed positions run from z = 0 to z = 120 in steps of 40. Mirroring reverses the list, so
// the start gate is at 120 and ring 1 at 80, and counting goes on by index as usual.
TEST_F(MissionTest, MirroredRingsStartAtTheLastListedPosition) {
    Course c;
    c.rings = line(4);
    c.mirror = true;
    writeCourse("Run", c);
    loadScene(json::array({mission(8, "Run", 0, 0, 500)}));
    startMission(0);
    EXPECT_EQ(course()->ringPosition.front(), glm::vec3(0, 0, 120));
    // A small tolerance, since the car may have moved a little after being put on the start.
    EXPECT_LT(glm::length(car()->transform().position() - glm::vec3(0, 0, 120)), 0.5f);
    EXPECT_EQ(course()->collectedRings, 1);
    passRing(1);
    EXPECT_EQ(course()->collectedRings, 2);
    EXPECT_EQ(course()->ringPosition[1], glm::vec3(0, 0, 80));
}

}  // namespace
}  // namespace missiontest
