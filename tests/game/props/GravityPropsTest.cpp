// The gravity props on their test ground and in a Gravity level: the balls (thrust along
// the ball's own up, removal once the car is near their height), the follow camera turned
// over with gravity, and a revive under the road that puts the car back hanging there.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/vehicle/OrbitCamera.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/camera/CameraChange.h"
#include "game/career_support/CareerFixture.h"
#include "game/level/CheckpointManager.h"
#include "game/level/LevelStatus.h"
#include "game/props/GravityToggle.h"

using namespace stunts;

namespace {

constexpr int kPropsScene = 62;
constexpr int kGravityLevel = 48;  // Gravity level 1

class GravityProps : public careertest::CareerTest {
protected:
    void TearDown() override { sky::Physics::setGravity({0, sky::Physics::kDefaultGravityY, 0}); }
};

TEST_F(GravityProps, SphereBallGoesOnceTheCarIsWithinItsMarginOfItsHeight) {
    load(kPropsScene);
    run(0.5);  // the car settles
    const float carY = car()->transform().position().y;
    // 5 above with a margin of 6: gone at the next step; 7 above: stays.
    struct Case {
        const char* ball;
        float above;
        bool stays;
    } cases[] = {{"Sphere Ball Low", 5, false}, {"Sphere Ball High", 7, true}};
    for (const Case& c : cases) {
        sky::GameObject* b = object(c.ball);
        ASSERT_TRUE(b) << c.ball;
        glm::vec3 p = b->transform().position();
        b->transform().setPosition({p.x, carY + c.above, p.z});
    }
    steps(1);
    for (const Case& c : cases) EXPECT_EQ(object(c.ball) != nullptr, c.stays) << c.ball;
}

TEST_F(GravityProps, BallzPushesAlongItsOwnUpEveryStep) {
    load(kPropsScene);
    sky::GameObject* up = object("Thrust Ball");
    sky::GameObject* tilted = object("Tilted Thrust Ball");
    ASSERT_TRUE(up && tilted);
    const glm::vec3 up0 = up->transform().position(), tilted0 = tilted->transform().position();
    const glm::vec3 tiltedAxis = tilted->transform().up();
    run(1.0);
    // 20 N on 1 kg against 9.81 of gravity: about 5 m up in a second.
    EXPECT_NEAR(up->transform().position().y - up0.y, 0.5f * (20 - 9.81f), 0.6f);
    // 4 N along its up (turned to the side), no gravity: 2 m that way, nothing else.
    glm::vec3 moved = tilted->transform().position() - tilted0;
    EXPECT_NEAR(glm::dot(moved, tiltedAxis), 2.0f, 0.3f);
    EXPECT_LT(glm::length(moved - tiltedAxis * glm::dot(moved, tiltedAxis)), 0.2f);
}

// On the test ground's chase camera: the side camera takes over in mode 4 and hands back
// in 5; through a flip zone the view turns over with gravity.
TEST_F(GravityProps, ChaseCameraHandsOverToTheSideAndTurnsOverWithGravity) {
    load(kPropsScene);
    run(1.1);
    auto* switcher = sky::GameObject::findObjectOfType<CameraChange>();
    ASSERT_TRUE(switcher && switcher->camSide);
    switcher->CameraChange_(4);
    EXPECT_TRUE(switcher->camSide->enabled());
    switcher->CameraChange_(5);
    EXPECT_FALSE(switcher->camSide->enabled());

    sky::Camera* cam = sky::Camera::main();
    ASSERT_TRUE(cam);
    EXPECT_GT(cam->transform().up().y, 0.9f);
    driveInto(*object("Flip Zone Up"));
    run(2.0);
    EXPECT_LT(cam->transform().up().y, -0.5f) << "the view turns over with gravity";
    EXPECT_LT(cam->transform().position().y, car()->transform().position().y) << "the camera looks from under the car";
}

// In a Gravity level: the level camera turns over with gravity, and a revive at a gate
// under the road puts the car under it with gravity up; at a gate on top, gravity down;
// either way the zones ahead fire again.
TEST_F(GravityProps, ReviveAndCameraFollowTheSideOfTheRoad) {
    returningPlayer("Gravity", kGravityLevel);
    load(kGravityLevel);
    run(1.2);  // the camera switcher has its snapshot
    auto* list = sky::GameObject::findObjectOfType<CheckpointManager>();
    ASSERT_TRUE(list);
    int under = -1, over = -1;
    for (size_t i = 0; i < list->Checkpoints.size(); ++i) {
        if (list->Checkpoints[i]->up().y < 0 && under < 0) under = (int)i;
        if (list->Checkpoints[i]->up().y > 0 && under < 0) over = (int)i;
    }
    ASSERT_GE(under, 1);
    ASSERT_GE(over, 0);

    // The zones have fired (the car went up and came down again) when it falls.
    auto zones = sky::GameObject::findObjectsOfType<GravityToggle>();
    ASSERT_EQ(zones.size(), 2u);
    for (GravityToggle* z : zones) z->isTriggered = true;
    GameManager::checkPointCount = under + 1;
    gm().Revive_Reward();
    // Put back before them, the car must meet them armed again.
    for (GravityToggle* z : zones) EXPECT_FALSE(z->isTriggered);
    steps(1);
    sky::Transform* gate = list->Checkpoints[under].get();
    EXPECT_GT(sky::Physics::gravity().y, 9.0f);
    EXPECT_LT(car()->transform().position().y, gate->position().y);
    EXPECT_LT(car()->transform().up().y, -0.9f) << "the car should hang under the road, wheels up to it";
    auto* switcher = sky::GameObject::findObjectOfType<CameraChange>();
    ASSERT_TRUE(switcher);
    EXPECT_EQ(switcher->mode(), 3);
    run(1.0);
    // Still there a second later: held against the road's underside, not falling away.
    EXPECT_NEAR(car()->transform().position().y, gate->position().y - 0.6f, 0.8f);
    sky::Camera* cam = sky::Camera::main();
    ASSERT_TRUE(cam);
    EXPECT_LT(cam->transform().up().y, -0.5f) << "the view turns over with gravity";
    EXPECT_LT(cam->transform().position().y, car()->transform().position().y) << "the camera looks from under the car";

    GameManager::checkPointCount = over + 1;
    gm().Revive_Reward();
    steps(1);
    EXPECT_LT(sky::Physics::gravity().y, -9.0f);
    EXPECT_GT(car()->transform().up().y, 0.9f);
    EXPECT_EQ(switcher->mode(), 2);
    run(1.0);
    EXPECT_GT(cam->transform().up().y, 0.5f);
}

// Off the side of the road under reversed gravity the car falls upward, into the fail
// zone over the course, and the revive offer comes up as for any fall.
TEST_F(GravityProps, AFallUpwardEndsInTheFailZoneAbove) {
    returningPlayer("Gravity", kGravityLevel);
    load(kGravityLevel);
    run(0.6);
    auto* list = sky::GameObject::findObjectOfType<CheckpointManager>();
    ASSERT_TRUE(list);
    sky::Transform* gate = nullptr;
    for (const auto& g : list->Checkpoints)
        if (g->up().y < 0) gate = g.get();
    ASSERT_TRUE(gate);
    holdCarOnUnderside(true);
    GameManager::checkPointCount = 2;
    place(gate->position() + gate->right() * 25.0f - glm::vec3(0, 2, 0), gate->eulerAngles().y);
    sky::GameObject* above = object("Fail Zone Above");
    ASSERT_TRUE(above);
    auto* zone = above->getComponent<LevelStatus>();
    ASSERT_TRUE(zone);
    bool caught = false;
    for (int i = 0; i < 5 * 60 && !caught; ++i) {
        frames(1);
        caught = zone->isTriggered;
    }
    EXPECT_TRUE(caught) << "the car is at " << car()->transform().position().y;
    run(0.2);
    EXPECT_TRUE(active(hud("Revive Offer")));
}

}  // namespace
