// The car as the game ships it: pedals, gears, ground contact, boost, damage and repair.
#include <gtest/gtest.h>

#include "CarFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/ContinuousTransmission.h"
#include "engine/vehicle/DriveAssist.h"
#include "engine/vehicle/GearboxTransmission.h"
#include "engine/vehicle/Motor.h"
#include "engine/vehicle/TimeKeeper.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/VehicleRoot.h"
#include "engine/vehicle/Wheel.h"

using namespace sky;
using namespace skytest;

namespace {
// Starts each test with a car at rest on the ground. Tests that need another setup, or several
// runs to compare, build their own CarFixture instead.
class Driving : public ::testing::Test {
protected:
    CarFixture f;
    void SetUp() override {
        f.ground();
        f.spawnCar();
        f.seconds(1.0f);  // settle on the springs
    }
    GearboxTransmission* gearbox() { return f.carObject().getComponent<GearboxTransmission>(); }
    // Seconds of full throttle until the car reaches mph (or the limit).
    float timeTo(float mph, float limit) {
        // The throttle stays down after this returns, so callers that want to coast or brake must
        // release it. The speed is checked before each step, so a car already fast enough gives 0.
        f.car().setAccel(1);
        for (float t = 0; t < limit; t += 0.02f) {
            if (f.mph() >= mph) return t;
            f.steps(1);
        }
        return limit;
    }
};
}  // namespace

TEST_F(Driving, RestsOnFourWheelsAndInputsAreClamped) {
    EXPECT_EQ(f.car().groundedWheels(), 4);
    EXPECT_LT(f.car().speed(), 0.05f);
    for (Wheel* w : f.car().wheels()) EXPECT_GT(w->compression(), 0.1f);
    // Each setter cuts its value to the range: 5 becomes 1, -3 becomes -1, and the brake can't go
    // below 0.
    f.car().setAccel(5);
    f.car().setSteer(-3);
    f.car().setBrake(-1);
    EXPECT_EQ(f.car().accelInput, 1.0f);
    EXPECT_EQ(f.car().steerInput, -1.0f);
    EXPECT_EQ(f.car().brakeInput, 0.0f);
    // A direct write past the range acts as full lock, no more.
    f.car().setAccel(0);
    f.car().steerInput = 7;
    f.seconds(1.0f);
    EXPECT_NEAR(f.car().steerAngle(), f.car().maxSteerAngle, 1.0f);
}

TEST_F(Driving, ReachesAHundredMphInUnderTenSeconds) {
    // The limit is above the 10 s allowed, so running out of time fails the check below.
    float t = timeTo(100, 12);
    EXPECT_LT(t, 10.0f);
    EXPECT_GT(t, 4.0f) << "quick, but still a car";
    EXPECT_NEAR(f.carObject().transform().position().x, 0.0f, 0.5f) << "straight on a straight";
}

TEST_F(Driving, BrakesToAStopThenReversesWithBrakeIsReverse) {
    timeTo(60, 10);
    f.car().setAccel(0);
    f.car().setBrake(1);
    float z0 = f.carObject().transform().position().z;
    // Bounds the wait to 500 steps, or 10 s, so a car that never stops fails instead of hanging
    // the test.
    int steps = 0;
    while (f.car().forwardSpeed() > 0.5f && steps < 500) f.steps(1), ++steps;
    EXPECT_LT(steps * 0.02f, 3.0f) << "60 mph to a stop";
    EXPECT_LT(f.carObject().transform().position().z - z0, 45.0f);
    f.seconds(3.0f);  // still on the brake: backwards now
    EXPECT_TRUE(f.car().reversing());
    EXPECT_LT(f.car().forwardSpeed(), -3.0f);
    // Gear numbers are indices: 0 is reverse, 1 neutral and 2 first.
    EXPECT_EQ(gearbox()->currentGear(), 0);
    EXPECT_GE(-f.car().forwardSpeed(), 0.0f);
    EXPECT_LE(-f.car().forwardSpeed(), f.car().maxReverseSpeed + 0.5f);
    // The accelerator brakes the backwards roll, then drives forwards again.
    f.car().setBrake(0);
    f.car().setAccel(1);
    // Covers both phases, stopping the backwards roll and then pulling away forwards.
    f.seconds(3.0f);
    EXPECT_FALSE(f.car().reversing());
    EXPECT_GT(f.car().forwardSpeed(), 3.0f);
    EXPECT_GE(gearbox()->currentGear(), 2);
}

TEST_F(Driving, WithoutBrakeIsReverseTheBrakeHolds) {
    // With this off the brake only holds the car, and reversing is left to a negative accelerator.
    f.car().brakeIsReverse = false;
    f.car().setBrake(1);
    f.seconds(3.0f);
    EXPECT_FALSE(f.car().reversing());
    EXPECT_LT(std::abs(f.car().forwardSpeed()), 0.2f);
    f.car().setBrake(0);
    f.car().setAccel(-1);  // the accelerator pressed backwards still reverses
    f.seconds(2.0f);
    EXPECT_LT(f.car().forwardSpeed(), -2.0f);
}

TEST_F(Driving, AutomaticGearboxShiftsUpAndReportsIndices) {
    EXPECT_EQ(gearbox()->currentGear(), 2) << "first gear at the start";
    std::vector<int> seen;
    f.car().setAccel(1);
    for (int i = 0; i < 600; ++i) {
        f.steps(1);
        // Notes a gear only when it differs from the last one, so seen lists the shifts in order.
        // The 600 steps are 12 s of full throttle.
        if (seen.empty() || seen.back() != gearbox()->currentGear()) seen.push_back(gearbox()->currentGear());
    }
    ASSERT_GE(seen.size(), 4u);
    // Fails on a skipped gear as well as on any shift back down.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[i - 1] + 1) << "up, one at a time";
    EXPECT_GE(seen.back(), 5);
    EXPECT_LT(seen.back(), (int)gearbox()->gears.size());
}

TEST_F(Driving, ManualGearboxShiftsOnlyWhenTold) {
    gearbox()->automatic = false;
    f.car().setAccel(1);
    f.seconds(4.0f);
    // Four seconds at full throttle and still in first, so nothing shifts by itself.
    EXPECT_EQ(gearbox()->currentGear(), 2);
    float v = f.car().speed();
    gearbox()->shiftUp();
    EXPECT_EQ(gearbox()->currentGear(), 3);
    f.seconds(2.0f);
    EXPECT_GT(f.car().speed(), v);
    gearbox()->setGear(1);  // neutral: no drive
    f.car().setAccel(0);
    f.car().setBrake(1);
    // Gives the car time to stop before reverse is engaged; otherwise the two seconds below would
    // go into slowing it down.
    f.seconds(5.0f);
    gearbox()->setGear(0);
    f.car().setBrake(0);
    f.car().setAccel(1);
    f.seconds(2.0f);
    EXPECT_LT(f.car().forwardSpeed(), -2.0f) << "reverse gear and the accelerator";
}

TEST(DrivingCvt, ContinuousTransmissionReportsItsRatio) {
    CarFixture f;
    f.ground();
    GameObject* car = f.spawnCar();
    destroyImmediate(*car->getComponent<GearboxTransmission>());
    auto* cvt = car->addComponent<ContinuousTransmission>();
    // Must follow the swap, so that the car works with the new transmission and not with the one
    // just destroyed.
    f.car().refreshParts();
    f.seconds(1.0f);
    f.car().setAccel(1);
    f.seconds(0.5f);
    float early = cvt->currentRatio();
    float t = 0;
    while (f.mph() < 100 && t < 14) f.steps(1), t += 0.02f;
    EXPECT_LT(t, 12.0f);
    float late = cvt->currentRatio();
    EXPECT_GT(early, late) << "the ratio falls as the car speeds up";
    EXPECT_GE(late, cvt->minRatio - 1e-4f);
    EXPECT_LE(early, cvt->maxRatio + 1e-4f);
    f.car().setAccel(0);
    f.car().setBrake(1);
    // Long enough to stop from about 100 mph and then start rolling backwards on the same brake.
    f.seconds(8.0f);
    // The sign of the ratio carries the direction, so reverse is negative.
    EXPECT_LT(cvt->currentRatio(), 0.0f) << "backwards under brake-is-reverse";
    EXPECT_LT(f.car().forwardSpeed(), 0.0f);
}

TEST_F(Driving, GroundedWheelsFourOnTheGroundNoneInTheAir) {
    EXPECT_EQ(f.car().groundedWheels(), 4);
    f.carObject().transform().setPosition({0, 30, 0});
    // Two steps are enough for the wheels to notice they have lost the ground, while the car is
    // still far above it.
    f.steps(2);
    EXPECT_EQ(f.car().groundedWheels(), 0);
    for (Wheel* w : f.car().wheels()) EXPECT_FALSE(w->grounded());
    f.seconds(4.0f);
    EXPECT_EQ(f.car().groundedWheels(), 4) << "and back on all four after the drop";
}

TEST(DrivingBoost, BoostGainsSpeedWhileTheTankDrains) {
    // Each run builds a new world and drops it on return, so the two differ only in the boost
    // input. It gives back the final speed and fills in the tank level and whether boost was ever
    // active.
    auto run = [](bool boost, float& tankAfter, bool& sawBoosting) {
        CarFixture f;
        f.ground();
        f.spawnCar();
        f.seconds(1.0f);
        f.car().setAccel(1);
        f.car().setBoost(boost);
        sawBoosting = false;
        // 150 steps of 0.02 s make the 3 s used in the tank check below.
        for (int i = 0; i < 150; ++i) {
            f.steps(1);
            sawBoosting |= f.motor().boosting();
        }
        tankAfter = f.motor().boost;
        return f.car().speed();
    };
    float tank = 0, plainTank = 0;
    // The flags start out opposite to the expected results, so a run that failed to set them would
    // be noticed.
    bool boosting = false, plainBoosting = true;
    float boosted = run(true, tank, boosting);
    float plain = run(false, plainTank, plainBoosting);
    EXPECT_GT(boosted, plain + 5.0f);
    EXPECT_TRUE(boosting);
    EXPECT_FALSE(plainBoosting);
    EXPECT_NEAR(tank, 1.0f - 0.25f * 3.0f, 0.03f) << "a quarter of the tank per second";
    EXPECT_EQ(plainTank, 1.0f);
}

TEST_F(Driving, EmptyTankStopsTheBoost) {
    // At a quarter of the tank per second this lasts 0.4 s: still boosting after 0.2 s, empty well
    // before 0.7 s.
    f.motor().boost = 0.1f;
    f.car().setAccel(1);
    f.car().setBoost(true);
    f.seconds(0.2f);
    EXPECT_TRUE(f.motor().boosting());
    f.seconds(0.5f);
    EXPECT_EQ(f.motor().boost, 0.0f);
    EXPECT_FALSE(f.motor().boosting());
    f.motor().boost = 5;  // stunts may overfill: the tank holds maxBoost
    // The field itself accepts any value; the excess is cut when a step runs.
    f.steps(1);
    EXPECT_LE(f.motor().boost, f.motor().maxBoost);
}

TEST_F(Driving, RevMeterFollowsTheEngine) {
    EXPECT_LT(f.motor().targetPitch(), 0.1f);
    f.car().setAccel(1);
    f.seconds(2.0f);
    EXPECT_GT(f.motor().targetPitch(), 0.3f);
    EXPECT_LE(f.motor().targetPitch(), 1.0f);
}

TEST_F(Driving, WallCrashDamagesAndRepairRestores) {
    // The wall is 1 m thick around z = 80, so its near face is at 79.5.
    f.box("Wall", {0, 2, 80}, {30, 4, 1});
    auto* damage = f.carObject().getComponent<VehicleDamage>();
    bool crashed = false;
    f.car().setAccel(1);
    // Stops when the car's origin reaches 78 or after 8 s, whichever comes first.
    for (int i = 0; i < 400 && f.carObject().transform().position().z < 78; ++i) {
        f.steps(1);
        // The flag clears by itself, so it is gathered on every step and not read once at the end.
        crashed |= f.car().crashing();
    }
    f.seconds(0.3f);
    crashed |= f.car().crashing();
    EXPECT_TRUE(crashed);
    EXPECT_GT(damage->damage(), 0.1f);
    EXPECT_LT(damage->healthFactor(), 1.0f);
    f.seconds(2.0f);
    EXPECT_FALSE(f.car().crashing()) << "the flag clears once the car is still again";
    // Takes effect at once: the values below are read without another step.
    damage->repair();
    EXPECT_EQ(damage->damage(), 0.0f);
    EXPECT_EQ(damage->healthFactor(), 1.0f);
    EXPECT_EQ(damage->steerPullAngle(), 0.0f);
}

TEST(DrivingDamage, DamageCostsAcceleration) {
    auto speedAfter = [](float damage) {
        CarFixture f;
        f.ground();
        f.spawnCar();
        f.seconds(1.0f);
        // The second argument is the side that was hit; 1 is the right, which the sideways check
        // at the end relies on.
        f.carObject().getComponent<VehicleDamage>()->applyDamage(damage, 1);
        f.car().setAccel(1);
        f.seconds(4.0f);
        return std::make_pair(f.car().speed(), f.carObject().transform().position().x);
    };
    // The baseline goes through the same call with no damage, so both runs follow the same steps.
    auto [healthy, straight] = speedAfter(0);
    auto [hurt, pulled] = speedAfter(1);
    EXPECT_LT(hurt, healthy - 2.0f);
    EXPECT_GT(pulled, straight + 0.5f) << "a hit on the right pulls to the right";
}

TEST(TimeKeeperFactor, IsTheFixedStepOverAHundredth) {
    {
        // A plain engine is used because CarFixture would already bring a keeper of its own.
        EngineFixture f;
        GameObject* g = createGameObject("Keeper");
        EXPECT_EQ(TimeKeeper::fixedTimeFactor(), 0.0f) << "nothing has run yet";
        g->addComponent<TimeKeeper>();
        // 0.02 / 0.01 = 2. Adding the component is enough; no frame has run.
        EXPECT_FLOAT_EQ(TimeKeeper::fixedTimeFactor(), 2.0f);
        destroyImmediate(*g);
        EXPECT_EQ(TimeKeeper::fixedTimeFactor(), 0.0f);
    }
}

TEST(DrivingDeterminism, SameInputsDriveTheSameLine) {
    auto drive = [] {
        CarFixture f;
        f.ground();
        f.box("Wall", {6, 1, 60}, {4, 2, 4});
        f.spawnCar();
        std::vector<glm::vec3> path;
        for (int i = 0; i < 400; ++i) {
            // The inputs depend only on the step number, so both drives get exactly the same
            // sequence.
            f.car().setAccel(i < 300 ? 1.0f : 0.0f);
            f.car().setSteer(std::sin(i * 0.03f));
            f.car().setBoost(i > 150 && i < 200);
            f.steps(1);
            // Samples every fiftieth step, from 0 to 350, which gives eight positions.
            if (i % 50 == 0) path.push_back(f.carObject().transform().position());
        }
        return path;
    };
    // Compares the floats exactly, with no tolerance. Each call builds its own world, so state
    // left over from the first drive would show up as a difference.
    EXPECT_EQ(drive(), drive());
}
