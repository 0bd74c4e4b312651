// The computer driver and the cameras that follow cars.
#include <gtest/gtest.h>

#include "CarFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/BoostParticleColors.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/FollowAI.h"
#include "engine/vehicle/Motor.h"
#include "engine/vehicle/OrbitCamera.h"
#include "engine/vehicle/VehicleRoot.h"

using namespace sky;
using namespace skytest;

namespace skytest {
// The scene's boost colours, as the game's own component gives them.
class TestBoostColors : public BoostParticleColors {
    SKY_TYPE(TestBoostColors, BoostParticleColors)
public:
    Color normalParticleColor() const override { return {0, 0, 1, 1}; }
    Color boostParticleColor() const override { return {1, 0.5f, 0, 1}; }
};
SKY_REGISTER(TestBoostColors) {}

// Stands in for the render layer's particle system: a colour field named startColor.
class FakeParticles : public Component {
    SKY_TYPE(FakeParticles, Component)
public:
    // White matches neither colour that TestBoostColors returns, so a later blue or orange reading
    // proves that something wrote the field.
    Color startColor = Color::white();
};
// Registration makes the field reachable by its name string, so code that cannot name this
// test-only type can still set the colour.
SKY_REGISTER(FakeParticles) { t.field("startColor", &FakeParticles::startColor); }
}  // namespace skytest

namespace {
class Follower : public ::testing::Test {
protected:
    CarFixture f;
    // Lays only the ground. Each test spawns its own car, which lets the chase camera test begin
    // with none in the scene.
    void SetUp() override { f.ground(1200, 1200, {0, 0, 0}); }
    Transform* marker(const glm::vec3& p) {
        GameObject* g = createGameObject("Target");
        g->transform().setPosition(p);
        return &g->transform();
    }
    // Drives until the AI says it is there; the seconds it took, or -1.
    float driveTo(FollowAI& ai, float limit) {
        // Counts simulated time at 0.02 s a step, so a limit of 40 allows about 2000 steps. Being
        // within reach is not enough: the speed must also be below 1, so a car shooting past the
        // target does not count as arrived. Arrival during the first step returns 0, which is why
        // callers test for >= 0.
        for (float t = 0; t < limit; t += 0.02f) {
            f.steps(1);
            if (ai.reached() && f.car().speed() < 1) return t;
        }
        return -1;
    }
};
}  // namespace

TEST_F(Follower, ReachesATargetTwoHundredMetresAwayRoundACorner) {
    f.spawnCar({0, 0.1f, 0}, 0);  // facing +Z; the target is off to the right
    auto* ai = f.carObject().addComponent<FollowAI>();
    ai->target = marker({200, 0, 0});
    // The limit is well above the 25 s demanded below, so a slow arrival and no arrival at all
    // fail with different messages.
    float t = driveTo(*ai, 40);
    ASSERT_GE(t, 0) << "did not arrive";
    EXPECT_LT(t, 25.0f);
    glm::vec3 p = f.carObject().transform().position();
    // Distance in the ground plane only, as height plays no part in arriving. A car stopped at x =
    // 194, z = 3 is about 6.7 from the target.
    EXPECT_LT(glm::length(glm::vec2(p.x - 200, p.z)), ai->followDistance + 3);
    // Three more seconds with the target unmoved show up a driver that creeps or shuttles back and
    // forth around its stopping point.
    f.seconds(3.0f);
    EXPECT_LT(f.car().speed(), 0.5f) << "and waits there";
    EXPECT_FALSE(f.car().reversing());
}

TEST_F(Follower, FollowsAMovingTargetAndSlowsForTheTurn) {
    f.spawnCar();
    auto* ai = f.carObject().addComponent<FollowAI>();
    Transform* target = marker({0, 0, 150});
    ai->target = target;
    f.seconds(6.0f);
    // The baseline for the turn. Requiring more than 15 here makes sure there is real speed to
    // lose when the target jumps.
    float straight = f.car().speed();
    EXPECT_GT(straight, 15.0f);
    // Placed relative to the car, wherever it has got to. With the car heading along +Z, 60 to the
    // side and 20 back is a bearing of about 108 degrees to the right.
    target->setPosition(f.carObject().transform().position() + glm::vec3(60, 0, -20));  // sharply behind to the right
    f.seconds(1.5f);
    EXPECT_LT(f.car().speed(), straight) << "slows for the turn";
    EXPECT_GT(f.car().steerInput, 0.5f);
    float t = driveTo(*ai, 30);
    EXPECT_GE(t, 0);
}

TEST_F(Follower, BacksOutWhenStuckAgainstAWall) {
    f.box("Wall", {0, 2, 8}, {40, 4, 1});
    f.spawnCar();
    auto* ai = f.carObject().addComponent<FollowAI>();
    ai->target = marker({0, 0, 80});
    // Latches on the first step that backs out and stays true, splitting the run into a before and
    // an after.
    bool backed = false;
    // minZ starts huge so that a run which never backs out also fails the distance check at the
    // end.
    float minZ = 1e9f, maxZBefore = 0;
    for (int i = 0; i < 400; ++i) {
        f.steps(1);
        float z = f.carObject().transform().position().z;
        // Updated before the latch, so the step on which backing out begins still counts towards
        // the furthest point reached. If that was z = 5, the car must later get below z = 3.
        if (!backed) maxZBefore = std::max(maxZBefore, z);
        backed |= ai->backingOut();
        if (backed) minZ = std::min(minZ, z);
    }
    EXPECT_TRUE(backed);
    EXPECT_LT(minZ, maxZBefore - 2.0f) << "it reversed away from the wall";
}

TEST_F(Follower, ChaseCameraTakesTheFirstCarWidensWithSpeedAndShakesOnAirCrash) {
    GameObject* camObject = createGameObject("Main Camera");
    // The camera exists before any car and is never told which one to follow, so it has to find
    // the car by itself once one is spawned.
    auto* cam = camObject->addComponent<ChaseCamera>();
    f.steps(5);
    EXPECT_EQ(cam->vehicle.get(), nullptr) << "no car yet, nothing to follow";
    f.spawnCar();
    f.seconds(1.0f);
    ASSERT_EQ(cam->vehicle.get(), &f.car());
    EXPECT_NEAR(cam->fieldOfView(), cam->minFieldOfView, 0.5f);
    glm::vec3 behind = camObject->transform().position() - f.carObject().transform().position();
    // The camera sits at a slant, so only the horizontal part of its distance shows in z: a
    // distance of 10 pitched at 60 degrees would give -5. The sign is negative because the car
    // faces +Z.
    EXPECT_NEAR(behind.z, -cam->distance * std::cos(glm::radians(cam->pitchAngle)), 0.3f);
    EXPECT_GT(camObject->transform().forward().z, 0.8f) << "looking at the car";
    f.car().setAccel(1);
    f.seconds(8.0f);
    EXPECT_GT(cam->fieldOfView(), cam->minFieldOfView + 5);
    EXPECT_LE(cam->fieldOfView(), cam->maxFieldOfView);
    // Rolled onto its roof from up high: the crash notification shakes the view.
    f.car().setAccel(0);
    f.carObject().transform().setPosition(f.carObject().transform().position() + glm::vec3(0, 8, 0));
    f.carObject().transform().setEulerAngles({0, 0, 180});
    float shake = 0;
    // Keeps the peak over 80 steps (1.6 s), since the shake may have faded by the end. At ordinary
    // gravity a fall of 8 m takes about 1.3 s, so the landing falls inside the loop.
    for (int i = 0; i < 80; ++i) {
        f.steps(1);
        shake = std::max(shake, cam->shake());
    }
    EXPECT_GT(shake, 0.05f);
    // Destroyed at once, while the car lives on. The second drop has no expectation of its own;
    // running to the end is the check.
    destroyImmediate(*camObject);
    f.carObject().transform().setPosition(f.carObject().transform().position() + glm::vec3(0, 8, 0));
    f.seconds(2.0f);  // a crash with the camera gone must not reach it
}

TEST_F(Follower, OrbitCameraAddsTheCarsOffsetsAndSwingsWithItsInputs) {
    f.spawnCar();
    f.car().cameraDistanceChange = 2;
    f.car().cameraHeightChange = 1;
    GameObject* camObject = createGameObject("Orbit");
    auto* orbit = camObject->addComponent<OrbitCamera>();
    orbit->target = &f.carObject().transform();
    // The target and the car's offsets are set first because the distances are read straight
    // afterwards, with no simulation step in between.
    orbit->initialize();
    EXPECT_FLOAT_EQ(orbit->currentDistance(), orbit->distance + 2);
    EXPECT_FLOAT_EQ(orbit->currentHeight(), orbit->height + 1);
    glm::vec3 offset = camObject->transform().position() - f.carObject().transform().position();
    EXPECT_NEAR(offset.z, -(orbit->distance + 2), 1e-3f);
    EXPECT_NEAR(offset.y, orbit->height + 1, 1e-3f);
    orbit->xInput = 1;
    f.seconds(0.5f);
    offset = camObject->transform().position() - f.carObject().transform().position();
    // The absolute value leaves open to which side a positive input swings the camera.
    EXPECT_GT(std::abs(offset.x), 2.0f) << "swung round";
    orbit->xInput = 0;
    f.seconds(4.0f);
    offset = camObject->transform().position() - f.carObject().transform().position();
    EXPECT_LT(std::abs(offset.x), 0.5f) << "and back behind the car";
    // Tilting with the car unless it stays flat.
    f.carObject().transform().setEulerAngles({0, 0, 30});
    // Kinematic, so that gravity and the suspension cannot undo the 30 degree roll while the
    // camera is measured.
    f.carObject().getComponent<Rigidbody>()->setKinematic(true);
    orbit->stayFlat = true;
    f.seconds(1.0f);
    EXPECT_NEAR(camObject->transform().up().x, 0.0f, 0.05f);
    orbit->stayFlat = false;
    f.seconds(2.0f);
    // A level camera has an up vector with x = 0, and a full 30 degree roll brings x towards -sin
    // 30 = -0.5. Passing -0.3 means the camera has taken over most of the roll.
    EXPECT_LT(camObject->transform().up().x, -0.3f);
}

TEST_F(Follower, BoostParticlesTakeTheScenesColours) {
    createGameObject("Colours")->addComponent<TestBoostColors>();
    f.spawnCar();
    GameObject* flame = f.carObject().findChild("Boost Flame");
    ASSERT_NE(flame, nullptr);
    auto* particles = flame->addComponent<FakeParticles>();
    f.seconds(0.5f);
    EXPECT_EQ(particles->startColor, (Color{0, 0, 1, 1}));
    f.car().setAccel(1);
    f.car().setBoost(true);
    f.seconds(0.5f);
    // Checked apart from the colour, so a failure shows whether the motor did not boost or the
    // particles were not told.
    EXPECT_TRUE(f.motor().boosting());
    EXPECT_EQ(particles->startColor, (Color{1, 0.5f, 0, 1}));
    f.car().setBoost(false);
    f.seconds(0.2f);
    EXPECT_EQ(particles->startColor, (Color{0, 0, 1, 1}));
}

#include "engine/input/Input.h"
#include "engine/vehicle/VehicleKeyboardInput.h"

TEST_F(Follower, KeyboardDrivesTheCarAndLetsGoOfIt) {
    f.spawnCar();
    f.seconds(1.0f);
    ASSERT_NE(f.carObject().getComponent<VehicleKeyboardInput>(), nullptr) << "the car template reads the keyboard";
    f.car().setSteer(0.25f);  // what another reader wrote stays while no key is held
    f.seconds(0.2f);
    EXPECT_EQ(f.car().steerInput, 0.25f);
    Input::setKey("up", true);
    Input::setKey("right", true);
    f.seconds(2.0f);
    EXPECT_GT(f.car().accelInput, 0.9f);
    EXPECT_GT(f.car().steerInput, 0.9f);
    EXPECT_GT(f.car().speed(), 8.0f);
    Input::setKey("up", false);
    Input::setKey("right", false);
    f.seconds(1.0f);
    // Back to exactly zero, unlike the 0.25 above that was left alone: releasing a held key clears
    // the input, while having no key held writes nothing.
    EXPECT_EQ(f.car().accelInput, 0.0f);
    EXPECT_EQ(f.car().steerInput, 0.0f);
    Input::setKey("down", true);
    f.seconds(0.5f);
    EXPECT_GT(f.car().brakeInput, 0.9f) << "down is the brake";
    // No step runs between this call and the check, so the brake has to be released by the
    // disabling itself and not by a later update.
    f.carObject().getComponent<VehicleKeyboardInput>()->setEnabled(false);
    EXPECT_EQ(f.car().brakeInput, 0.0f) << "switched off, it lets go";
    // Key state is set through static calls and not through the fixture, so the key is released
    // here by hand.
    Input::setKey("down", false);
}
