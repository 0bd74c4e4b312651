// Rigid bodies: gravity, freezes, kinematic bodies, time scale, teleports, sleep.
#include <gtest/gtest.h>

#include "ContactProbe.h"
#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace sky;
using namespace skytest;

namespace {
// Fifty frames of this length make one simulated second, which is how the step counts below turn
// into times: 25 steps are half a second, 200 are four.
constexpr float kStep = 0.02f;

class Bodies : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so a test that changes gravity or leaves
    // objects behind does it in its own engine loop.
    EngineFixture f;
    void steps(int n) { f.frames(n, kStep); }
};
}  // namespace

TEST_F(Bodies, FreeFallMatchesGravity) {
    GameObject* ball = makeSphere("Ball", {0, 500, 0}, 0.5f, 2.0f);
    Rigidbody* rb = bodyOf(ball);
    std::vector<float> heights;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        // One sample per frame, so neighbouring entries are exactly kStep apart, which the second
        // difference below relies on.
        heights.push_back(ball->transform().position().y);
    }
    // One second of fall: speed and the second difference of the heights both give g.
    float v = rb->velocity().y;
    // Sixty steps of 0.02 s come to 1.2 s, so the expected speed is -9.81 * 1.2, about -11.77 m/s,
    // with one percent of slack.
    EXPECT_NEAR(v, -9.81f * 60 * kStep, 0.01f * 9.81f * 60 * kStep);
    // Start height and start speed cancel out here and only the acceleration is left. For g the
    // bracket is about -9.81 * 0.0004 = -0.0039 m, which the division by the squared step turns
    // back into m/s².
    float accel = (heights[40] - 2 * heights[39] + heights[38]) / (kStep * kStep);
    EXPECT_NEAR(accel, -9.81f, 0.0981f);
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-6f);
}

TEST_F(Bodies, GravityIsSettableAndCanBeSwitchedOffPerBody) {
    GameObject* up = makeSphere("Up", {0, 10, 0}, 0.5f, 1.0f);
    GameObject* still = makeSphere("Still", {5, 10, 0}, 0.5f, 1.0f);
    bodyOf(still)->setUseGravity(false);
    Physics::setGravity({0, 9.81f, 0});
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, 9.81f, 0));
    steps(50);
    EXPECT_NEAR(bodyOf(up)->velocity().y, 9.81f, 0.1f);
    // One second at 9.81 m/s² lifts the ball about 4.9 m, from 10 to near 14.9, so 14 leaves room
    // for how the steps are summed.
    EXPECT_GT(up->transform().position().y, 14.0f);
    EXPECT_FLOAT_EQ(still->transform().position().y, 10.0f);
}

TEST_F(Bodies, GravityChangeReachesSleepingBodies) {
    makeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* box = makeBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    steps(200);
    // An assert, because a box that is still awake would follow the new gravity anyway and the
    // rest of the test would prove nothing.
    ASSERT_TRUE(bodyOf(box)->isSleeping());
    Physics::setGravity({0, 9.81f, 0});
    steps(25);
    // Half a second of upward pull raises the box about 1.2 m, from 0.5 to about 1.7. A box left
    // asleep would stay at 0.5.
    EXPECT_GT(box->transform().position().y, 1.5f);
}

TEST_F(Bodies, NewLoopStartsWithDefaultGravity) {
    // Gravity is reached through static calls, so a value set under one loop could leak into the
    // next. It is set to something other than the default first, so that the check can tell
    // whether the new loop reset it.
    Physics::setGravity({0, 1, 0});
    EngineFixture another;  // a second loop in the same process
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, Physics::kDefaultGravityY, 0));
}

// One row of the table below: the flags to set and, for each axis, whether position and rotation
// are expected to hold still. The two must be kept in step by hand.
struct FreezeCase {
    int flags;
    glm::bvec3 positionFrozen, rotationFrozen;
    // gtest finds this by argument lookup and prints the flags when a case fails, in place of the
    // raw bytes of the struct.
    friend void PrintTo(const FreezeCase& c, std::ostream* os) { *os << "constraints " << c.flags; }
};

class Freezes : public Bodies, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(Freezes, FreezeExactlyTheNamedAxes) {
    const FreezeCase& c = GetParam();
    // With gravity off, the two pushes below are the only source of motion, so the y axis can be
    // judged like the others.
    Physics::setGravity({0, 0, 0});
    GameObject* box = makeBox("Box", {1, 2, 3}, {1, 2, 3}, 1.0f);
    Rigidbody* rb = bodyOf(box);
    // The constraints go on before the pushes, so a frozen axis has to refuse the speed it is
    // given and not merely lose it later.
    rb->setConstraints(c.flags);
    glm::quat startRot = box->transform().rotation();
    // VelocityChange leaves mass out of it: each free axis gets 1 m/s, which is about 0.6 m over
    // the 30 steps. The 0.3 m asked for below is half of that.
    rb->addForce({1, 1, 1}, ForceMode::VelocityChange);
    rb->addTorque({1, 1, 1}, ForceMode::VelocityChange);
    steps(30);
    glm::vec3 p = box->transform().position();
    glm::vec3 w = rb->angularVelocity();
    for (int axis = 0; axis < 3; ++axis) {
        if (c.positionFrozen[axis]) {
            // Compared exactly, since a frozen axis must not drift even by rounding.
            EXPECT_EQ(p[axis], glm::vec3(1, 2, 3)[axis]) << "axis " << axis;
        } else {
            EXPECT_GT(std::abs(p[axis] - glm::vec3(1, 2, 3)[axis]), 0.3f) << "axis " << axis;
        }
        if (c.rotationFrozen[axis]) {
            EXPECT_EQ(w[axis], 0.0f) << "axis " << axis;
        } else {
            EXPECT_NE(w[axis], 0.0f) << "axis " << axis;
        }
    }
    // The orientation as a whole can only be expected to stay put when all three axes are frozen.
    // With one axis left free the quaternion changes.
    if (c.rotationFrozen == glm::bvec3(true)) {
        EXPECT_EQ(box->transform().rotation(), startRot);
    }
}

// The rows go from no flag through a single axis and a mix of position and rotation flags to the
// two combined masks. A new row needs its expected axes filled in to match its flags.
INSTANTIATE_TEST_SUITE_P(
    Axes, Freezes,
    ::testing::Values(FreezeCase{RigidbodyConstraints::None, {false, false, false}, {false, false, false}},
                      FreezeCase{RigidbodyConstraints::FreezePositionZ, {false, false, true}, {false, false, false}},
                      FreezeCase{RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY,
                                 {true, false, false},
                                 {false, true, false}},
                      FreezeCase{RigidbodyConstraints::FreezeRotation, {false, false, false}, {true, true, true}},
                      FreezeCase{RigidbodyConstraints::FreezeAll, {true, true, true}, {true, true, true}}));

TEST_F(Bodies, FreezingStopsMotionAlongTheAxisAtOnce) {
    Physics::setGravity({0, 0, 0});
    GameObject* box = makeBox("Box", {0, 0, 0}, {1, 1, 1}, 1.0f);
    bodyOf(box)->setVelocity({3, 0, 4});
    steps(5);
    bodyOf(box)->setConstraints(RigidbodyConstraints::FreezePositionZ);
    // Read after the freeze but before the next step, so one more step at the old 4 m/s, a slide
    // of 0.08 m, would already fail the exact comparison.
    float z = box->transform().position().z;
    steps(10);
    EXPECT_EQ(box->transform().position().z, z);
    // The freeze must take away the z speed alone and leave the x speed of 3 as it was.
    EXPECT_NEAR(bodyOf(box)->velocity().x, 3.0f, 1e-4f);
}

TEST_F(Bodies, KinematicBodyIgnoresForcesAndPushesDynamicOnes) {
    makeBox("Ground", {0, -0.5f, 0}, {100, 1, 100});
    GameObject* pusher = makeBox("Pusher", {0, 1.0f, 0}, {2, 2, 2}, 10.0f);
    Rigidbody* kin = bodyOf(pusher);
    kin->setKinematic(true);
    // The crate's near face is at x = 2.5 and the pusher's front face at x = 1, so the pusher
    // travels 1.5 m before they meet.
    GameObject* crate = makeBox("Crate", {3, 0.5f, 0}, {1, 1, 1}, 1.0f);
    steps(10);
    kin->addForce({1000, 0, 0});
    kin->addTorque({0, 1000, 0});
    steps(10);
    EXPECT_EQ(pusher->transform().position(), glm::vec3(0, 1.0f, 0)) << "forces and gravity move no kinematic body";
    // Driven by code at 5 m/s into the crate.
    for (int i = 0; i < 50; ++i) {
        // A move of 0.1 m goes in before each step, so the physics sees steady motion and not one
        // jump. Fifty rounds add up to 5 m.
        pusher->transform().setPosition(pusher->transform().position() + glm::vec3(5 * kStep, 0, 0));
        steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 5.0f, 1e-4f);
    // The pusher's front face ends at x = 6, well past where the crate stood. A crate it did not
    // push would still be at 3.
    EXPECT_GT(crate->transform().position().x, 5.4f) << "the crate is pushed ahead";
}

TEST_F(Bodies, TimeScaleZeroRunsNoStep) {
    GameObject* ball = makeSphere("Ball", {0, 10, 0}, 0.5f, 1.0f);
    steps(5);
    float y = ball->transform().position().y;
    int64_t stepsBefore = Time::fixedStepCount();
    Time::setTimeScale(0);
    // Frames still run here. What must stop is the fixed stepping inside them, so both the step
    // counter and the ball have to stand still.
    steps(50);
    EXPECT_EQ(Time::fixedStepCount(), stepsBefore);
    EXPECT_EQ(ball->transform().position().y, y);
    Time::setTimeScale(1);
    steps(1);
    EXPECT_LT(ball->transform().position().y, y);
}

TEST_F(Bodies, TeleportByTransformMovesTheBodyAndKeepsItsSpeed) {
    GameObject* ball = makeSphere("Ball", {0, 100, 0}, 0.5f, 1.0f);
    Physics::setGravity({0, 0, 0});
    bodyOf(ball)->setVelocity({1, 0, 0});
    steps(10);
    ball->transform().setPosition({50, 5, 50});
    steps(1);
    // Ten steps had carried the ball to x = 0.2. The new position must win over that, and one more
    // step at 1 m/s then adds 0.02 m to 50.
    EXPECT_NEAR(ball->transform().position().x, 50.02f, 1e-3f);
    EXPECT_NEAR(ball->transform().position().z, 50.0f, 1e-4f);
    EXPECT_NEAR(bodyOf(ball)->velocity().x, 1.0f, 1e-4f);
}

TEST_F(Bodies, RestingBodySleepsAndWakesOnForce) {
    makeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* box = makeBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    steps(200);
    EXPECT_TRUE(bodyOf(box)->isSleeping());
    bodyOf(box)->addForce({0, 0, 300}, ForceMode::Force);
    // Checked before the next step: adding a force has to wake the body by itself.
    EXPECT_FALSE(bodyOf(box)->isSleeping());
    steps(10);
    // 300 N on 1 kg for one step gives 6 m/s, enough to slide past 0.05 m against the friction of
    // the ground.
    EXPECT_GT(box->transform().position().z, 0.05f);
    bodyOf(box)->setSleepAllowed(false);
    // Longer than the 200 steps that put the box to sleep above, so staying awake comes from the
    // setting and not from too short a wait.
    steps(300);
    EXPECT_FALSE(bodyOf(box)->isSleeping());
}

TEST_F(Bodies, ForceModesScaleAsDocumented) {
    Physics::setGravity({0, 0, 0});
    // Worked out for 2 kg and a push of 10: Force gives 10 / 2 * 0.02 = 0.1 m/s, Acceleration 0.2,
    // Impulse 5 and VelocityChange 10. Only the first two depend on the step length, and only
    // Force and Impulse on the mass.
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // of a 2 kg body after one step with a push of 10
    } cases[] = {{ForceMode::Force, 10 / 2.0f * kStep},
                 {ForceMode::Acceleration, 10 * kStep},
                 {ForceMode::Impulse, 10 / 2.0f},
                 {ForceMode::VelocityChange, 10}};
    float x = 0;
    for (const Case& c : cases) {
        // Earlier balls stay in the world, so each new one is placed 10 m further along x, where
        // they cannot touch.
        GameObject* g = makeSphere("Ball", {x += 10, 0, 0}, 0.5f, 2.0f);
        bodyOf(g)->addForce({0, 0, 10}, c.mode);
        steps(1);
        EXPECT_NEAR(bodyOf(g)->velocity().z, c.expectedSpeed, 1e-4f) << int(c.mode);
    }
}

TEST_F(Bodies, ForceAtAPointOffCentreSpinsTheBody) {
    Physics::setGravity({0, 0, 0});
    GameObject* g = makeBox("Plank", {0, 0, 0}, {4, 0.2f, 1}, 1.0f);
    Rigidbody* rb = bodyOf(g);
    // The lever is (2, 0, 0), the end of the plank, so the push also gives an angular impulse of 2
    // * 10 = 20 about +Z. The linear part is the same as for a push at the centre: 10 / 1 kg = 10
    // m/s.
    rb->addForceAtPosition({0, 10, 0}, {2, 0, 0}, ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(rb->velocity().y, 10.0f, 1e-3f);
    EXPECT_GT(rb->angularVelocity().z, 1.0f);  // right end up: turns about +Z
    // At the centre of mass the lever is zero, so the spin adds nothing and only the linear
    // velocity is left.
    EXPECT_NEAR(glm::length(rb->pointVelocity(rb->worldCenterOfMass()) - rb->velocity()), 0.0f, 1e-4f);
}

TEST_F(Bodies, ChildCollidersMakeOneBodyWithItsCentreOfMass) {
    Physics::setGravity({0, 0, 0});
    GameObject* root = createGameObject("Dumbbell");
    auto* rb = root->addComponent<Rigidbody>();
    for (float x : {-1.0f, 3.0f}) {
        GameObject* end = createGameObject("End");
        end->transform().setParent(&root->transform());
        end->transform().setLocalPosition({x, 0, 0});
        // The ends have no Rigidbody of their own, so their boxes count towards the one on the
        // root.
        end->addComponent<BoxCollider>();
    }
    steps(1);
    // Two equal boxes at -1 and 3 balance at their midpoint, x = 1.
    EXPECT_NEAR(rb->centerOfMass().x, 1.0f, 1e-5f);
    rb->setCenterOfMass({0, -1, 0});
    // The root sits unrotated at the origin, so the local and the world value agree.
    EXPECT_NEAR(rb->worldCenterOfMass().y, -1.0f, 1e-5f);
    rb->addForceAtPosition({0, 0, 1}, rb->worldCenterOfMass(), ForceMode::Impulse);
    steps(5);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.0f, 1e-5f) << "a push through the centre of mass does not spin";
}

TEST_F(Bodies, RemovingTheBodyLeavesItsCollidersStaticAndAddingOneMakesThemFall) {
    GameObject* block = makeBox("Block", {0, 5, 0}, {1, 1, 1});
    steps(5);
    EXPECT_EQ(block->transform().position().y, 5.0f);
    auto* rb = block->addComponent<Rigidbody>();
    steps(25);
    EXPECT_LT(block->transform().position().y, 4.0f);
    destroyImmediate(*rb);
    // One step passes before the height is read, so the comparison covers only the time after the
    // body is gone.
    steps(1);
    float y = block->transform().position().y;
    steps(25);
    EXPECT_EQ(block->transform().position().y, y);
    // A constant height alone would also hold if the collider had gone with the body. The ray
    // shows that it is still in the world.
    EXPECT_TRUE(Physics::raycast({0, 20, 0}, {0, -1, 0}, 30.0f));
}

TEST(BodiesDeterminism, SameInputsGiveTheSameMotion) {
    // Each run builds its own loop and tears it down on return, so the second starts from nothing
    // the first left behind. The positions are copied out before that happens.
    auto run = [] {
        EngineFixture fx;
        makeBox("Ground", {0, -0.5f, 0}, {50, 1, 50});
        std::vector<GameObject*> boxes;
        // Each box is 1.1 m above the one before and shifted sideways, so they land off balance
        // and topple over each other. Many contacts make a difference in solving order show up.
        for (int i = 0; i < 6; ++i) boxes.push_back(makeBox("Box", {i * 0.3f, 2.0f + i * 1.1f, i * 0.2f}, {1, 1, 1}, 1.0f));
        bodyOf(boxes[0])->addTorque({3, 1, 2}, ForceMode::VelocityChange);
        fx.frames(150, kStep);
        std::vector<glm::vec3> out;
        for (GameObject* b : boxes) out.push_back(b->transform().position());
        return out;
    };
    // Exact equality on purpose: a tolerance would hide small differences between the runs.
    EXPECT_EQ(run(), run());
}

TEST_F(Bodies, KinematicSwitchReleasesAndHoldsABody) {
    GameObject* brick = makeBox("Brick", {0, 10, 0}, {1, 1, 1}, 1.0f);
    Rigidbody* rb = bodyOf(brick);
    rb->setKinematic(true);
    steps(20);
    EXPECT_EQ(brick->transform().position().y, 10.0f);
    rb->setKinematic(false);
    steps(20);
    float y = brick->transform().position().y;
    // 0.4 s of fall is about 0.8 m, from 10 to near 9.2.
    EXPECT_LT(y, 9.5f) << "released, it falls";
    rb->setKinematic(true);
    steps(20);
    // Exact, so fall speed left over from before the switch must not move it even a little.
    EXPECT_EQ(brick->transform().position().y, y) << "held again where it was";
}
