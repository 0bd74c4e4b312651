// The stunt detector on a shipped car, driven by the physics over a test course: a kicker
// for jumps and flips, flat ground for drifts. Nothing feeds the detector but the car.
#include "game/career_support/CareerFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/vehicle/DriveAssist.h"
#include "engine/vehicle/FlipControl.h"
#include "engine/vehicle/Motor.h"
#include "engine/vehicle/TimeKeeper.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/vehicle/StuntDetect.h"
#include "game/vehicle/StuntManager.h"

namespace careertest {
namespace {

constexpr float kRampPitch = 22;  // degrees
constexpr float kDt = 0.02f;

class StuntDetectTest : public CareerTest {
protected:
    // Flat ground with a kicker at z = 40 and the level's stunt set; the car starts at the
    // origin facing the kicker, in stunt trim (flip power, stop-flip, drive assist).
    void course(bool kicker = true, float spawnHeight = 0.1f) {
        nlohmann::json objects = {
            {{"name", "Time Keeper"}, {"components", {{{"type", "TimeKeeper"}}}}},
            {{"template", "Level/Stunt Manager"}},
            {{"name", "Ground"}, {"position", {0, -0.5, 200}}, {"scale", {400, 1, 800}}, {"components", {{{"type", "BoxCollider"}}}}},
            {{"template", "Cars/Car0"}, {"position", {0, spawnHeight, 0}}}};
        if (kicker)
            objects.push_back({{"name", "Kicker"}, {"position", {0, 1.41, 40}}, {"rotation", {-kRampPitch, 0, 0}},
                               {"scale", {10, 1, 10}}, {"components", {{{"type", "BoxCollider"}}}}});
        std::ofstream(data.path() / "course.json") << nlohmann::json{{"objects", objects}}.dump();
        sky::SceneManager::loadSceneFile(data.path() / "course.json", "Course", 90);
        frames(1);
        vp = car()->getComponent<sky::VehicleRoot>();
        detector = car()->getComponent<StuntDetect>();
        auto* flip = car()->getComponent<sky::FlipControl>();
        flip->flipPower = {10, 10, -10};
        flip->rotationCorrection = glm::vec3(0);
        flip->stopFlip = true;
        car()->getComponent<sky::DriveAssist>()->setEnabled(true);
    }
    float stored(const char* key) { return store->getFloat(key, 0); }

    sky::VehicleRoot* vp = nullptr;
    StuntDetect* detector = nullptr;
};

TEST_F(StuntDetectTest, TheStepFactorIsTwoAtTheGamesPhysicsStep) {
    course(false);
    EXPECT_FLOAT_EQ(sky::Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(sky::TimeKeeper::fixedTimeFactor(), 2.0f);
}

TEST_F(StuntDetectTest, TheFirstFallFromTheSpawnIsNoJump) {
    course(false, 3.0f);
    steps(10);
    EXPECT_EQ(vp->groundedWheels(), 0);
    EXPECT_FALSE(detector->delay);
    run(2);
    EXPECT_EQ(vp->groundedWheels(), 4);
    EXPECT_TRUE(detector->delay);
    EXPECT_EQ(detector->score, 0.0f);
    EXPECT_FALSE(store->hasKey("JumpDistance"));
    EXPECT_EQ(detector->stuntLineNo, 0);
}

TEST_F(StuntDetectTest, ABackFlipOffTheKickerScoresItsRotationAndItsJump) {
    course();
    run(1);
    ASSERT_EQ(vp->groundedWheels(), 4);
    car()->getComponent<sky::Rigidbody>()->setVelocity({0, 0, 25});
    vp->accelInput = 1;

    // Drive to the lip; note where the wheels last touch.
    glm::vec3 takeoff(0);
    int guard = 0;
    while (vp->groundedWheels() > 0 || car()->transform().position().z < 40) {
        takeoff = car()->transform().position();
        steps(1);
        ASSERT_LT(++guard, 400) << "the car never left the kicker";
    }
    ASSERT_GT(takeoff.y, 2.0f) << "the car left the ground before the lip";

    // In the air: brake pitches the car backwards; steer the pitch to one full turn and
    // hold it there, measuring the turn from the car's own angular velocity.
    vp->accelInput = 0;
    const glm::vec3 fwd = car()->transform().forward();
    float pitch = -glm::degrees(std::asin(fwd.y));  // nose up is negative about x
    int airSteps = 0;
    bool sawFlip = false;
    float progressDeg = 0;
    glm::vec3 landing(0);
    while (vp->groundedWheels() == 0) {
        float u = std::clamp(0.04f * (-360.0f - pitch) - 0.012f * glm::degrees(vp->localAngularVelocity().x), -1.0f, 1.0f);
        vp->accelInput = std::max(u, 0.0f);
        vp->brakeInput = std::max(-u, 0.0f);
        steps(1);
        ++airSteps;
        pitch += glm::degrees(vp->localAngularVelocity().x) * kDt;
        landing = car()->transform().position();
        for (const Stunt& s : detector->doneStunts)
            if (s.name == "Back Flip") {
                sawFlip = true;
                EXPECT_EQ(s.rotationAxis, glm::vec3(-1, 0, 0));
            }
        for (const Stunt& s : detector->stunts)
            if (s.name == "Back Flip") progressDeg = s.degrees();
        ASSERT_LT(airSteps, 300) << "the car never came down";
    }
    vp->accelInput = vp->brakeInput = 0;
    EXPECT_TRUE(sawFlip) << "pitch " << pitch;
    EXPECT_NEAR(pitch, -360.0f, 40.0f);
    EXPECT_GE(progressDeg, 360.0f);
    EXPECT_LT(progressDeg, 720.0f);

    const float scoreAtLanding = detector->score;
    run(1);
    ASSERT_FALSE(detector->lastJumpCrashed) << detector->stuntLine;
    const float dist = stored("JumpDistance");
    const float time = (airSteps - 1) * kDt;  // the step that lands is on the ground
    // A hop onto the kicker may have added a few centimetres before.
    EXPECT_NEAR(dist, glm::distance(takeoff, landing), 1.0f);
    EXPECT_GT(dist, 25.0f);
    EXPECT_NEAR(stored("SingleJumpDistance"), glm::distance(takeoff, landing), 1.0f);
    // Jump: (metres + seconds) x rate; the flip: degrees x its rate x one count.
    const float jumpRate = StuntManager::jumpScoreRateStatic;
    float flipRate = 0;
    for (const Stunt& s : StuntManager::stuntsStatic)
        if (s.name == "Back Flip") flipRate = s.scoreRate * s.multiplier;
    EXPECT_GT(jumpRate, 0.0f);
    EXPECT_GT(flipRate, 0.0f);
    EXPECT_NEAR(detector->score - scoreAtLanding, (dist + time) * jumpRate + progressDeg * flipRate, 15.0f);
    ASSERT_EQ(detector->lastJump.size(), 2u);
    EXPECT_EQ(detector->lastJump[0], "Back Flip");
    EXPECT_EQ(detector->lastJump[1].rfind("Big Air ", 0), 0u) << detector->lastJump[1];
    EXPECT_EQ(detector->stuntLineNo, 1);
    EXPECT_NE(detector->stuntLine.find("Back Flip + Big Air "), std::string::npos) << detector->stuntLine;
    // The store happened at the landing, before the flip's points joined the score.
    EXPECT_NEAR(stored("StuntScore"), scoreAtLanding + (dist + time) * jumpRate, 1.0f);
}

TEST_F(StuntDetectTest, AHandbrakeTurnDriftsAndScoresBySidewaysSpeed) {
    course(false);
    run(1);
    car()->getComponent<sky::Rigidbody>()->setVelocity({0, 0, 24});
    vp->accelInput = 1;
    steps(10);
    vp->accelInput = 0.3f;
    vp->steerInput = 1;
    vp->ebrakeInput = 1;
    bool drifted = false, checkedRate = false, checkedHold = false;
    for (int i = 0; i < 150 && !(drifted && !detector->drifting); ++i) {
        const float before = detector->driftScore;
        const float hold = detector->endDriftTime;
        steps(1);
        if (hold > 0 && vp->groundedWheels() > 0 && std::fabs(vp->localVelocity().x) <= 5) {
            // Below 5 m/s sideways the drift holds on, its counter running down by k per step.
            EXPECT_FLOAT_EQ(detector->endDriftTime, std::max(0.0f, hold - 2));
            checkedHold = true;
        }
        if (detector->drifting && before > 0 && !checkedRate) {
            // k = 2 at the 0.02 s step, time scale 1: rate x sideways speed x 2 per step.
            EXPECT_NEAR(detector->driftScore - before, StuntManager::driftScoreRateStatic * std::fabs(vp->localVelocity().x) * 2, 1e-3f);
            checkedRate = true;
        }
        drifted = drifted || detector->drifting;
        if (i == 40) vp->steerInput = vp->ebrakeInput = 0, vp->accelInput = 0;
    }
    ASSERT_TRUE(drifted);
    run(1);
    EXPECT_FALSE(detector->drifting);
    EXPECT_TRUE(checkedRate);
    EXPECT_TRUE(checkedHold);
    EXPECT_GT(stored("TotalDrift"), 1.0f);
    EXPECT_GT(stored("DriftDistance"), 3.0f);
    EXPECT_GT(stored("SingleDrift"), 0.0f);
    EXPECT_LE(stored("SingleDrift"), stored("TotalDrift"));
    EXPECT_GT(detector->score, 1.0f);
    EXPECT_EQ(detector->stuntLine.rfind("Drift ", 0), 0u) << detector->stuntLine;
}

// A spin about the back-flip axis held to a given angle, then a landing: the text counts
// from two turns on, the score needs one whole turn, the boost comes with any turn.
TEST_F(StuntDetectTest, AFlipCountsWholeTurnsAndBoostsForAnyTurn) {
    struct Case {
        float degrees;
        std::string text;
        int count;
    };
    for (const Case& c : {Case{300, "", 0}, Case{400, "Back Flip", 1}, Case{760, "Back Flip x2", 2}}) {
        SCOPED_TRACE(c.degrees);
        course(false);
        run(1);
        detector->detectJump = false;  // the flip alone
        detector->detectDrift = false;
        auto* body = car()->getComponent<sky::Rigidbody>();
        auto* motor = car()->getComponentInChildren<sky::Motor>();
        place({0, 80, 0});
        float progress = 0;
        for (int i = 0; i < 400 && progress < c.degrees; ++i) {
            body->setVelocity(glm::vec3(0));
            body->setAngularVelocity(car()->transform().rotation() * glm::vec3(-6, 0, 0));
            steps(1);
            for (const Stunt& s : detector->stunts)
                if (s.name == "Back Flip") progress = s.degrees();
        }
        ASSERT_GE(progress, c.degrees);
        body->setAngularVelocity(glm::vec3(0));
        steps(1);
        EXPECT_EQ(detector->flipString, c.text);
        float rate = 0, mult = 0, boostAdd = 0;
        for (const Stunt& s : StuntManager::stuntsStatic)
            if (s.name == "Back Flip") rate = s.scoreRate, mult = s.multiplier, boostAdd = s.boostAdd;
        for (const Stunt& s : detector->stunts)
            if (s.name == "Back Flip") progress = s.degrees();
        EXPECT_EQ((int)std::floor(progress / 360), c.count);

        const float score = detector->score;
        motor->boost = 0;
        place({0, 0.1f, 0});
        steps(30);  // lands and waits out the hold
        EXPECT_NEAR(detector->score - score, progress * rate * c.count * mult, 1e-2f * progress);
        EXPECT_NEAR(motor->boost, mult * boostAdd * progress * 0.01f, 0.02f);
        EXPECT_TRUE(detector->stunts.empty());
    }
}

// The stunt set matches the air controls of stunt mode: each pedal and each steering
// direction starts the stunt it should.
TEST_F(StuntDetectTest, EachAirControlStartsItsStunt) {
    struct Case {
        float accel, brake, steer;
        const char* stunt;
    };
    for (const Case& c : {Case{1, 0, 0, "Front Flip"}, Case{0, 1, 0, "Back Flip"}, Case{0, 0, -1, "Cyclone Left"},
                          Case{0, 0, 1, "Cyclone Right"}}) {
        SCOPED_TRACE(c.stunt);
        course(false);
        run(1);
        place({0, 80, 0});
        vp->accelInput = c.accel;
        vp->brakeInput = c.brake;
        vp->steerInput = c.steer;
        auto* body = car()->getComponent<sky::Rigidbody>();
        for (int i = 0; i < 15; ++i) {
            body->setVelocity(glm::vec3(0));
            steps(1);
        }
        ASSERT_FALSE(detector->stunts.empty());
        EXPECT_EQ(detector->stunts.front().name, c.stunt);
        EXPECT_GT(detector->stunts.front().degrees(), 20.0f);
    }
}

}  // namespace
}  // namespace careertest
