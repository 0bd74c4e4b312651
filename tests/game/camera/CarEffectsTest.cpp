// The car's particles: smoke only from tyres that slide, dust only from a hard landing,
// the boost flame always running and coloured by boosting.
#include <gtest/gtest.h>

#include <fstream>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>
#include <sstream>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/TimeKeeper.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/camera/CarEffects.h"
#include "game/camera/ChangeBoostParticlesColor.h"

using namespace stunts;
using namespace skytest;

namespace {
// The tests drive the shipped car on a flat ground and count live particles. SetUp prepares what
// the car needs around it, spawn() then makes the car and adds the effects to it, and seconds()
// lets the simulation run. The car and fx pointers are null until spawn() is called.
class CarEffectsTest : public ::testing::Test {
protected:
    EngineFixture f;
    sky::VehicleRoot* car = nullptr;
    CarEffects* fx = nullptr;
    ChangeBoostParticlesColor* colors = nullptr;

    void SetUp() override {
        std::ifstream in(std::string(SKYWAY_ASSETS_DIR) + "/resources/Cars/StuntCar.json");
        std::stringstream text;
        text << in.rdbuf();
        // Stored under the same name that spawn() loads. If the asset cannot be read, the text is
        // empty and parse throws, so the test fails here.
        f.writeResource("Cars/StuntCar", nlohmann::json::parse(text.str()));
        sky::createGameObject("Time Keeper")->addComponent<sky::TimeKeeper>();
        colors = sky::createGameObject("Colours")->addComponent<ChangeBoostParticlesColor>();
        // The two colours differ in every channel, so the flame test cannot take one for the
        // other.
        colors->normalColor = {0.5f, 0.5f, 0.5f, 0.1f};
        colors->boostColor = {1, 0.6f, 0.2f, 1};
        sky::GameObject* ground = sky::createGameObject("Ground");
        // The box is 1 high and centred at -0.5, which puts its top at height 0; spawn heights are
        // therefore heights above the ground.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<sky::BoxCollider>()->setSize({2000, 1, 2000});
    }
    void spawn(const glm::vec3& at) {
        auto tpl = sky::Resources::load<sky::Template>("Cars/StuntCar");
        car = sky::instantiate(*tpl, at, glm::quat(1, 0, 0, 0))->getComponent<sky::VehicleRoot>();
        fx = car->gameObject().addComponent<CarEffects>();
    }
    void seconds(float s) { f.frames((int)std::lround(s * 60), 1.0f / 60); }
};
}  // namespace

TEST_F(CarEffectsTest, SmokeFromAHandbrakeTurnNotFromDrivingStraight) {
    spawn({0, 0.1f, 0});
    seconds(1);
    car->setAccel(1);
    seconds(4);
    // Without real speed the handbrake turn below would have nothing to slide with, so the test
    // stops here if the car is slow.
    ASSERT_GT(car->speed(), 15.0f);
    // A second at light throttle keeps the full-throttle start apart from the cruising that is
    // checked.
    car->setAccel(0.3f);
    seconds(1);
    EXPECT_EQ(fx->smokeParticles(), 0) << "cruising in a straight line";
    EXPECT_EQ(fx->sparkParticles(), 0) << "on its wheels the body touches nothing";
    car->setAccel(0);
    car->ebrakeInput = 1;
    car->setSteer(1);
    seconds(0.6f);
    EXPECT_GT(fx->smokeParticles(), 4);
}

TEST_F(CarEffectsTest, SparksFromTheBodyScrapingAlongTheGround) {
    spawn({0, 1.2f, 0});
    // Half a turn about the forward axis leaves the car upside down, so the body touches the
    // ground and not the wheels.
    car->gameObject().transform().setRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1)));  // on its roof
    seconds(1);
    EXPECT_EQ(fx->sparkParticles(), 0) << "lying still";
    // The contact is the same as before and only the sliding is new, which ties the sparks to
    // movement.
    car->rigidbody()->setVelocity({0, 0, 12});
    seconds(0.3f);
    EXPECT_GT(fx->sparkParticles(), 0);
}

TEST_F(CarEffectsTest, DustOnlyFromAHardLanding) {
    spawn({0, 0.3f, 0});
    seconds(2);
    EXPECT_EQ(fx->dustParticles(), 0) << "settling on the springs";
    car->gameObject().transform().setPosition({0, 8, 0});
    // With the old velocity cleared, the fall from 8 units alone makes the landing hard.
    car->rigidbody()->setVelocity(glm::vec3(0));
    seconds(2);
    EXPECT_GT(fx->dustParticles(), 0);
}

TEST_F(CarEffectsTest, BoostFlameRunsAlwaysAndTakesTheBoostColourWhileBoosting) {
    spawn({0, 0.1f, 0});
    seconds(0.5f);
    sky::ParticleSystem* flame = fx->boostFlame();
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(flame->isPlaying());
    // An exact comparison: the flame must carry the configured colour itself, not a blend on the
    // way to it.
    EXPECT_EQ(flame->startColor, colors->Normalolor());
    car->boostButton = true;
    seconds(0.3f);
    EXPECT_EQ(flame->startColor, colors->BoostColor_());
    car->boostButton = false;
    seconds(0.3f);
    EXPECT_EQ(flame->startColor, colors->Normalolor());
    EXPECT_TRUE(flame->isPlaying());
}
