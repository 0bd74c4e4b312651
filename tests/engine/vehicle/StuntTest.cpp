// The test track, jumps, flip control, crashes in the air and the steering presets.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CarFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/FlipControl.h"
#include "engine/vehicle/SteeringPresets.h"
#include "engine/vehicle/VehicleRoot.h"

using namespace sky;
using namespace skytest;

namespace {
// Reads the whole file into memory before parsing. A file that cannot be opened yields empty text,
// on which the parser throws, so a wrong path fails the test and does not produce an empty scene.
nlohmann::json asset(const std::string& relative) {
    std::ifstream in(std::string(SKYWAY_ASSETS_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

class Track : public ::testing::Test {
protected:
    CarFixture f;
    GameObject* car = nullptr;
    VehicleRoot* root = nullptr;
    // The scene must be written to slot 0 before it is loaded, and the car can be looked up only
    // after that. A failed ASSERT here keeps the test body from running with a null car.
    void SetUp() override {
        f.engine.writeScene(0, "Test Track", asset("scenes/test_track.json"));
        ASSERT_TRUE(SceneManager::loadSceneNow(0));
        car = GameObject::findWithTag("Car");
        ASSERT_NE(car, nullptr);
        root = car->getComponent<VehicleRoot>();
    }
};

struct JumpCase {
    float cruise;  // m/s held up to the ramp
};
// Track is already a test fixture, so the parameter is mixed in through WithParamInterface and not
// through TestWithParam, which would bring in a second Test base.
class Jumps : public Track, public ::testing::WithParamInterface<JumpCase> {};
}  // namespace

TEST_F(Track, OpensWithTheCarOnItsWheelsAndTheCameraBehindIt) {
    f.seconds(1.0f);
    EXPECT_EQ(root->groundedWheels(), 4);
    auto* cam = GameObject::find("Main Camera")->getComponent<ChaseCamera>();
    EXPECT_EQ(cam->vehicle.get(), root) << "the chase camera took the first car";
    glm::vec3 toCam = cam->transform().position() - car->transform().position();
    EXPECT_LT(toCam.z, -3.0f);
    EXPECT_GT(toCam.y, 1.0f);
    EXPECT_NE(car->findChild("CameraPivot"), nullptr);
    EXPECT_EQ(car->findChild("CameraPivot")->tag(), "CameraPivot");
}

// Steps through the jump with two latches: flew is set once the car is off its wheels near the
// gap, and landed on the first wheel contact after that. The checks on tilt and bouncing count
// only from the landing on. The 3000 steps cap the run at 60 s if the car never gets that far.
TEST_P(Jumps, ClearsTheTwentyMetreGapAndLandsWithoutBouncing) {
    const float cruise = GetParam().cruise;
    bool flew = false, landed = false;
    float landZ = 0, minUp = 1;
    int airAfterLanding = 0;
    for (int i = 0; i < 3000; ++i) {
        // Full throttle below the cruise speed and none at or above it, decided anew before each
        // step, so the speed hovers around the wanted value.
        root->setAccel(root->forwardSpeed() < cruise ? 1.0f : 0.0f);
        f.steps(1);
        glm::vec3 p = car->transform().position();
        // The z limit keeps a wheel-lifting bump earlier on the track from being taken for the
        // jump.
        if (p.z > 420 && root->groundedWheels() == 0) flew = true;
        // Records landZ once only. Later contacts must not move it, because the run-out of 60 m is
        // measured from it.
        if (flew && !landed && root->groundedWheels() > 0) landed = true, landZ = p.z;
        if (landed) {
            minUp = std::min(minUp, car->transform().up().y);
            if (root->groundedWheels() == 0) ++airAfterLanding;
            if (p.z > landZ + 60) break;
        }
    }
    ASSERT_TRUE(landed);
    EXPECT_GT(landZ, 441.0f) << "beyond the gap";
    // Two steps are 0.04 s, enough for a brief unloading of the suspension but not for a hop.
    EXPECT_LE(airAfterLanding, 2) << "no bounce back into the air";
    // An up.y of 0.8 is a tilt of about 37 degrees.
    EXPECT_GT(minUp, 0.8f) << "upright throughout";
    EXPECT_GT(car->transform().position().y, -0.5f);
    EXPECT_GT(root->speed(), cruise * 0.7f) << "and drives on";
}

INSTANTIATE_TEST_SUITE_P(Speeds, Jumps, ::testing::Values(JumpCase{25}, JumpCase{35}, JumpCase{50}));

TEST_F(Track, HardLandingInTheAirIsNotifiedAndAWallHitIsACrash) {
    std::vector<std::string> hits;
    // The listener writes into a local vector by reference, so it must be removed before that
    // vector goes out of scope. The id returned here is what removes it.
    int id = root->addCollisionListener([&](VehicleRoot& r, const Collision& c) {
        EXPECT_EQ(&r, root);
        EXPECT_GT(c.contactCount(), 0);
        hits.push_back(c.gameObject()->name());
    });
    f.seconds(1.0f);
    EXPECT_TRUE(hits.empty()) << "driving on its wheels raises nothing";
    // Dropped on its roof: a collision with no wheel on the ground.
    car->transform().setPosition({0, 6, 50});
    car->transform().setEulerAngles({0, 0, 180});
    bool crashed = false;
    for (int i = 0; i < 100; ++i) {
        f.steps(1);
        // Gathered over all the steps, since the crash state may last only a moment.
        crashed |= root->crashing();
    }
    EXPECT_FALSE(hits.empty());
    EXPECT_EQ(hits[0], "Ground");
    EXPECT_TRUE(crashed);
    root->removeCollisionListener(id);
    // Counted after the removal; the second drop then makes fresh contacts that must not add to
    // it.
    size_t count = hits.size();
    car->transform().setPosition({0, 6, 80});
    f.seconds(2.0f);
    EXPECT_EQ(hits.size(), count) << "a removed listener hears nothing";
}

TEST_F(Track, FlipControlRotatesTheCarInTheAir) {
    auto* flip = car->getComponent<FlipControl>();
    // Dropped from high up with the given inputs; returns the spin and how far it turned.
    auto drop = [&](glm::vec3 power, float accel, float brake, float steer, float& turned) {
        flip->flipPower = power;
        car->transform().setPosition({0, 40, 100});
        // The identity rotation, as glm takes w first. Attitude and both velocities are reset so
        // that no drop inherits spin from the one before, and so that the angle read at the end is
        // the whole turn since the start.
        car->transform().setRotation(glm::quat(1, 0, 0, 0));
        root->rigidbody()->setVelocity({0, 0, 0});
        root->rigidbody()->setAngularVelocity({0, 0, 0});
        root->setAccel(accel);
        root->setBrake(brake);
        root->setSteer(steer);
        // Half a second falls little more than a metre at ordinary gravity, so from 40 up the car
        // is still in the air when it is measured.
        f.seconds(0.5f);
        turned = glm::degrees(glm::angle(car->transform().rotation()));
        return root->localAngularVelocity();
    };
    // The sign sets the direction about each axis: the negative z power is what makes steering
    // right give a negative z spin below.
    const glm::vec3 stunt(10, 10, -10);
    float turned = 0;
    EXPECT_LT(glm::length(drop({0, 0, 0}, 1, 0, 0, turned)), 0.05f) << "without flip power the car keeps its attitude";
    EXPECT_LT(turned, 1.0f);
    EXPECT_GT(drop(stunt, 1, 0, 0, turned).x, 3.0f) << "throttle flips the nose down";
    EXPECT_GT(turned, 45.0f);
    EXPECT_LT(glm::length(drop(stunt, 0, 0, 0, turned)), 0.05f) << "no input, no spin";
    EXPECT_LT(drop(stunt, 0, 1, 0, turned).x, -3.0f) << "the brake flips it backwards";
    glm::vec3 steer = drop(stunt, 0, 0, 1, turned);
    EXPECT_GT(steer.y, 2.0f) << "steering right spins it right";
    EXPECT_LT(steer.z, -2.0f) << "and rolls it right";
    root->setSteer(0);
    drop(stunt, 1, 0, 0, turned);
    // The inputs set by drop stay in force, so this adds a second of throttle to the same fall,
    // 1.5 s in all, giving the spin time to reach its limit.
    f.seconds(1.0f);
    EXPECT_LE(root->localAngularVelocity().x, flip->maxAirSpin + 0.5f) << "the spin is capped";
}

TEST_F(Track, RotationCorrectionLevelsTheCarInTheAir) {
    auto* flip = car->getComponent<FlipControl>();
    flip->rotationCorrection = {5, 1, 10};
    // High enough that two seconds of falling, about 20 m, end before the ground can level the car
    // instead.
    car->transform().setPosition({0, 60, 100});
    car->transform().setEulerAngles({25, 0, 30});
    f.seconds(2.0f);
    // The start has an up.y of cos 25 * cos 30, about 0.78; 0.97 is within some 14 degrees of
    // level.
    EXPECT_GT(car->transform().up().y, 0.97f);
}

TEST_F(Track, StopFlipRightsACarOnItsSide) {
    f.seconds(1.0f);
    car->transform().setPosition({0, 1.5f, 100});
    car->transform().setEulerAngles({0, 0, 90});
    f.seconds(2.0f);
    // Must hold before stopFlip is switched on, or the recovery below would prove nothing about
    // it.
    ASSERT_LT(car->transform().up().y, 0.5f) << "without help it stays on its side";
    car->getComponent<FlipControl>()->stopFlip = true;
    f.seconds(4.0f);
    EXPECT_GT(car->transform().up().y, 0.9f);
    EXPECT_EQ(root->groundedWheels(), 4);
}

TEST_F(Track, SteeringPresetsChangeHowTheCarTurns) {
    auto* presets = car->getComponent<SteeringPresets>();
    EXPECT_EQ(presets->currentPreset(), 0);
    // With three presets 4 wraps to 1, and -1 wraps to 2. The negative case needs care, since in
    // C++ -1 % 3 is -1. Preset 2 then stays selected for the drive below.
    presets->setPreset(4);
    EXPECT_EQ(presets->currentPreset(), 1) << "wraps into 0..2";
    presets->setPreset(-1);
    EXPECT_EQ(presets->currentPreset(), 2);
    // Crab: all four wheels turn together, the car moves sideways without turning much.
    f.seconds(1.0f);
    root->setAccel(0.6f);
    f.seconds(2.0f);
    float heading = car->transform().eulerAngles().y;
    root->setSteer(1);
    f.seconds(1.0f);
    float turned = std::abs(car->transform().eulerAngles().y - heading);
    // Headings wrap at 360, so the shorter way round is taken: from 359 to 5 the plain difference
    // is 354, but the car turned 6.
    EXPECT_LT(std::min(turned, 360 - turned), 10.0f);
    EXPECT_GT(car->transform().position().x, 2.0f);
    // Throttle and steering stay as they were, so the preset is the only input that changes; the
    // turn is still measured from the same starting heading.
    presets->setPreset(0);
    f.seconds(1.0f);
    turned = std::abs(car->transform().eulerAngles().y - heading);
    EXPECT_GT(std::min(turned, 360 - turned), 20.0f) << "normal steering turns the car";
}
