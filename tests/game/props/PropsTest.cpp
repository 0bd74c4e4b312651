// The hazards and props on their own: the barrier's step rule, the launch pad's cycle, the
// dropping block, a hammer pushing a body, the water reset (nearest point, one second,
// two cars), the spawner's box and the reset-point check.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/TypeInfo.h"
#include "game/level/CreateLevel_.h"
#include "game/level/LevelManager.h"
#include "game/props/BarrierOpeningScript.h"
#include "game/props/CreateRandomObj.h"
#include "game/props/DelayedMoveBox.h"
#include "game/props/HammerRotation.h"
#include "game/props/SafeReset.h"
#include "game/props/ChangeScaleWithRay.h"
#include "game/props/RandomLevel.h"
#include "game/props/WallsCollide.h"
#include "game/props/WaterBasic.h"
#include "game/props/box_out.h"

using namespace stunts;
using nlohmann::json;

namespace {

class Props : public ::testing::Test {
protected:
    void SetUp() override {
        f.writeScene(0, "Props", {{"objects", json::array({{{"name", "Ground"},
                                                            {"position", {0, -0.5, 0}},
                                                            {"scale", {400, 1, 400}},
                                                            {"components", {{{"type", "BoxCollider"}}}}}})}});
        f.writeBuildList();
        ASSERT_TRUE(sky::SceneManager::loadSceneNow(0));
        f.frames(1);
    }
    // The size goes into the collider and the transform's scale is left alone, so children
    // parented to a box are not stretched by it. Without a body the box has a collider only, and
    // gravity does not move it.
    sky::GameObject* box(const std::string& name, glm::vec3 at, glm::vec3 size, bool body = false, bool trigger = false) {
        sky::GameObject* g = sky::createGameObject(name);
        g->transform().setPosition(at);
        auto* c = g->addComponent<sky::BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        if (body) g->addComponent<sky::Rigidbody>()->setMass(1200);
        return g;
    }
    // The tag is the only thing that sets a car apart from a box with a body. The barrier and
    // water tests enter their triggers with a car, while the launch pad and the dropping block are
    // tested with untagged crates.
    sky::GameObject* car(const std::string& name, glm::vec3 at) {
        sky::GameObject* g = box(name, at, {2, 1.4f, 4}, true);
        g->setTag("Car");
        return g;
    }
    // Counts 60 frames to the second and rounds up. The 1e-9 comes off first, so a product a hair
    // above a whole number does not cost an extra frame: 0.15 s is 9 frames, not 10.
    void run(double seconds) { f.frames((int)std::ceil(seconds * 60 - 1e-9)); }
    skytest::EngineFixture f;
};

// An angle past 180 counts as negative, so 355 is taken as -5. Opening from 85 passes the test
// against 90 and lands on 95; from 95 the test fails and the angle stays. With reverse set the
// signs swap: closing from 355 is -5, still below 0, so one step up gives 5.
TEST(BarrierStep, TheTestComesBeforeTheStepSoALimitIsPassedByOneStepAtMost) {
    struct Case {
        bool reverse;
        float minA, maxA, a;
        int dir;
        float step, want;
    } cases[] = {
        {false, 0, 90, 85, 1, 10, 95},   // opening toward 90 from 85: one step past, then it stays
        {false, 0, 90, 95, 1, 10, 95},
        {false, 0, 90, 5, -1, 10, -5},   // closing past 0: -5, not 355 and on round
        {false, 0, 90, 355, -1, 10, -5}, // as the engine reports it
        {false, 0, 90, -5, -1, 10, -5},
        {true, 0, -90, -85, 1, 10, -95}, // reversed: opens by going down
        {true, 0, -90, -95, 1, 10, -95},
        {true, 0, -90, 355, -1, 10, 5},  // and closes by going up, past 0 by one step
        {true, 0, -90, 5, -1, 10, 5},
        {false, 0, 90, 40, 0, 10, 40},   // idle
    };
    for (const Case& c : cases) {
        // A bare component with no game object: stepped has to work from the reverse flag, the two
        // limits and its arguments alone.
        BarrierOpeningScript b;
        b.isReverse = c.reverse;
        b.minAngel = c.minA;
        b.maxAngel = c.maxA;
        SCOPED_TRACE(::testing::Message() << "reverse " << c.reverse << " from " << c.a << " dir " << c.dir);
        EXPECT_FLOAT_EQ(b.stepped(c.a, c.dir, c.step), c.want);
    }
}

// Checks that the x and y angles are stepped together, and that the direction follows the car: 0
// before it comes, 1 once it is in the trigger, -1 after it leaves.
TEST_F(Props, ABarrierWithTwoAxesDrivesBothInOneStepAndOpensForTheCar) {
    sky::GameObject* gate = box("Barrier", {0, 1, 0}, {6, 3, 10}, false, true);
    sky::GameObject* pivot = sky::createGameObject("Pivot");
    pivot->transform().setParent(&gate->transform(), false);
    auto* b = gate->addComponent<BarrierOpeningScript>();
    b->barrierPivot = &pivot->transform();
    b->xAxis = b->yAxis = true;
    b->rotationSpeed = 500;  // 10 degrees a step
    b->maxAngel = 25;
    f.frames(1);
    EXPECT_EQ(b->direction, 0);
    sky::GameObject* c = car("Car", {0, 1, 0});
    f.frames(3, sky::Time::fixedDeltaTime());
    EXPECT_EQ(b->direction, 1);
    // More steps than the opening needs. At 10 degrees a step the angle goes 0, 10, 20, 30: 20 is
    // still under the limit of 25, 30 is not, so both axes rest at 30 however long the car stays.
    f.frames(10, sky::Time::fixedDeltaTime());
    glm::vec3 e = pivot->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 30, 0.01);
    EXPECT_NEAR(e.y, 30, 0.01);
    // The trigger is 10 long about z 0, so at z 60 the car is well outside and the exit turns the
    // barrier to closing.
    c->transform().setPosition({0, 1, 60});
    f.frames(2, sky::Time::fixedDeltaTime());
    EXPECT_EQ(b->direction, -1);
}

TEST_F(Props, ALaunchPadKicksBodiesOnTheRiseAndIgnoresThemAtRest) {
    // One pad stuck on its rise (collider on), one past its top and sinking slowly (off).
    sky::GameObject* rising = box("Rising Pad", {0, 0.04f, 0}, {4, 2, 4}, false, true);
    rising->addComponent<box_out>();
    sky::GameObject* resting = box("Resting Pad", {20, 0.04f, 0}, {4, 2, 4}, false, true);
    auto* cycle = resting->addComponent<box_out>();
    // Fast up and almost still on the way down: within 0.2 s this pad has passed its top and hangs
    // just under it with its collider off, and it stays so for the rest of the test.
    cycle->launchSpeed = 20;
    cycle->compressSpeed = 0.01f;
    run(0.2);
    EXPECT_TRUE(rising->getComponent<sky::BoxCollider>()->enabled());
    EXPECT_FALSE(resting->getComponent<sky::BoxCollider>()->enabled());
    EXPECT_GT(resting->transform().localPosition().y, 0.9f);
    auto crate = [&](glm::vec3 at) {
        sky::GameObject* g = box("Crate", at, {0.5f, 0.5f, 0.5f}, true);
        // Down from the 1200 that box gives, so two steps of force are enough to show in the
        // speed.
        g->getComponent<sky::Rigidbody>()->setMass(1);
        return g->getComponent<sky::Rigidbody>();
    };
    sky::Rigidbody* kicked = crate({0, 0.6f, 0});
    sky::Rigidbody* ignored = crate({20, 0.6f, 0});
    sky::GameObject* loose = box("Loose Collider", {0, 0.3f, 1.0f}, {0.3f, 0.3f, 0.3f});  // no body: nothing to push
    f.frames(2, sky::Time::fixedDeltaTime());  // the entry, then the step that applies the force
    EXPECT_GT(kicked->velocity().y, 2.0f);
    // With the pad's collider off only gravity acts on this crate, so its speed is downward.
    EXPECT_LT(ignored->velocity().y, 0.0f);
    EXPECT_TRUE(loose->activeSelf());
}

// The crate starts 0.2 above the block's top at 3.5 and lands after about 0.2 s. Lifted at 1 s to
// leave a gap of 1, it lands again near 1.45 s.
TEST_F(Props, ABlockTouchedTwiceDropsOnceThreeSecondsAfterTheFirstTouch) {
    sky::GameObject* block = box("Block", {0, 3, 0}, {2, 1, 2});
    block->addComponent<DelayedMoveBox>();
    sky::GameObject* crate = box("Crate", {0, 4.2f, 0}, {1, 1, 1}, true);
    run(1.0);
    crate->transform().setPosition({0, 5, 0});
    run(0.8);
    // The block has no body until it drops; receiving one is what lets gravity take it.
    EXPECT_FALSE(block->getComponent<sky::Rigidbody>());
    // Now at 4.3 s. Three seconds from the first touch ended near 3.2 s, while three from the
    // second would end near 4.45 s, so a body here shows that the second touch did not restart the
    // wait.
    run(2.5);
    EXPECT_EQ(block->getComponents<sky::Rigidbody>().size(), 1u);
    float y = block->transform().position().y;
    run(0.5);
    EXPECT_LT(block->transform().position().y, y) << "it falls";
}

TEST_F(Props, AHammerPushesWhatItSwingsIntoInsteadOfPassingThroughIt) {
    sky::GameObject* pivot = sky::createGameObject("Hammer Pivot");
    pivot->transform().setPosition({0, 5, 0});
    auto* rb = pivot->addComponent<sky::Rigidbody>();
    // Kinematic, so the car's weight cannot push the hammer back and gravity does not pull it
    // down.
    rb->setKinematic(true);
    rb->setUseGravity(false);
    // About 4.4 from the pivot and 30 degrees off the bottom of the swing. At its lowest the
    // head's centre is near y 0.6, level with the car standing at z 0.
    sky::GameObject* head = box("Head", {0, 1.2f, -2.2f}, {3, 1.4f, 1.4f});
    head->transform().setParent(&pivot->transform());
    pivot->addComponent<HammerRotation>()->speed = 120;
    sky::GameObject* c = car("Car", {0, 0.7f, 0});
    run(2.5);
    EXPECT_GT(std::abs(c->transform().position().z), 0.5f) << "the car was knocked along";
}

TEST_F(Props, WaterPutsEachCarBackOnTheNearestPointASecondLaterTurnedAsIt) {
    sky::GameObject* water = box("Water", {0, 5, 0}, {60, 4, 60}, false, true);
    auto* w = water->addComponent<WaterBasic>();
    sky::GameObject *near = sky::createGameObject("Near"), *far = sky::createGameObject("Far"),
                    *twin = sky::createGameObject("Twin");
    // The water spans x -30 to 30 and all three points lie outside it, so a car that has been put
    // back is not caught a second time.
    near->transform().setPosition({-40, 0.7f, 0});
    near->transform().setRotation(sky::quatFromEuler({0, 90, 0}));
    far->transform().setPosition({60, 0.7f, 0});
    twin->transform().setPosition({40, 0.7f, 0});  // as near as Near to the second car
    w->spawnPos = {&near->transform(), &far->transform(), &twin->transform()};
    f.frames(1);
    sky::GameObject* a = car("Car A", {-10, 5, 0});
    f.frames(2, sky::Time::fixedDeltaTime());
    EXPECT_TRUE(w->isTriggered);
    // From x -10 Near is 30 away, Twin 50 and Far 70.
    EXPECT_EQ(w->index, 0);
    run(0.3);
    sky::GameObject* b = car("Car B", {0, 5, 0});  // halfway between Near and Twin: the later one
    f.frames(2, sky::Time::fixedDeltaTime());
    EXPECT_EQ(w->index, 2);
    // Car A has now waited about 0.93 s, and the next 0.15 s takes it past the second. Car B
    // entered some 0.34 s later, so it is still waiting then and needs the 0.4 s after that.
    run(0.55);
    EXPECT_GT(glm::length(a->transform().position() - near->transform().position()), 5.0f) << "not before a second";
    run(0.15);
    EXPECT_LT(glm::length(a->transform().position() - near->transform().position()), 0.01f);
    EXPECT_NEAR(glm::degrees(glm::angle(a->transform().rotation() * glm::inverse(near->transform().rotation()))), 0, 0.5);
    EXPECT_TRUE(w->isTriggered) << "the second car is still waiting";
    run(0.4);
    EXPECT_LT(glm::length(b->transform().position() - twin->transform().position()), 0.01f);
    // The flag stays up while a car is waiting and drops only after the last one is back.
    EXPECT_FALSE(w->isTriggered);

    // Paused, the wait stands still.
    a->transform().setPosition({-10, 5, 0});
    f.frames(2, sky::Time::fixedDeltaTime());
    sky::Time::setTimeScale(0);
    // Two seconds of frames at time scale 0 add nothing to the wait, which runs on scaled time.
    run(2);
    EXPECT_GT(glm::length(a->transform().position() - near->transform().position()), 5.0f);
    sky::Time::setTimeScale(1);
    run(1.1);
    EXPECT_LT(glm::length(a->transform().position() - near->transform().position()), 0.01f);
}

TEST_F(Props, AResetPointInAHazardsReachOnAMovingPartOrFacingAWallIsNotClear) {
    std::string why;
    EXPECT_TRUE(SafeReset::isClear({0, 0.7f, 0}, glm::quat(1, 0, 0, 0), nullptr, &why)) << why;
    // The wall's near face is 4.5 ahead of a car facing +z. Turned by 180 degrees at the same
    // spot, the car has open ground ahead and the point is clear.
    box("Wall", {0, 1, 5}, {10, 3, 1});
    EXPECT_FALSE(SafeReset::isClear({0, 0.7f, 0}, glm::quat(1, 0, 0, 0), nullptr, &why));
    EXPECT_EQ(why, "facing a wall");
    EXPECT_TRUE(SafeReset::isClear({0, 0.7f, 0}, sky::quatFromEuler({0, 180, 0}), nullptr, &why)) << why;

    sky::GameObject* deck = box("Lift", {30, 0.2f, 0}, {6, 0.4f, 6}, true);
    // Being kinematic makes the deck count as a moving part, though it stands still here. Its top
    // is at 0.4, so 1.1 is a car standing on it.
    deck->getComponent<sky::Rigidbody>()->setKinematic(true);
    EXPECT_FALSE(SafeReset::isClear({30, 1.1f, 0}, glm::quat(1, 0, 0, 0), nullptr, &why));
    EXPECT_EQ(why, "a moving part under it");

    sky::GameObject* pivot = sky::createGameObject("Hammer Pivot");
    pivot->transform().setPosition({-30, 5, 0});
    pivot->addComponent<HammerRotation>()->speed = 90;
    box("Head", {-30, 1, 0}, {3, 1.4f, 1.4f})->transform().setParent(&pivot->transform());
    // The head hangs at z 0, 6 away from the point, but turning about the pivot carries it out
    // beyond z 4. The check goes by the reach of the swing, not by where the head is now.
    EXPECT_FALSE(SafeReset::isClear({-30, 0.7f, 6}, glm::quat(1, 0, 0, 0), nullptr, &why));
    EXPECT_EQ(why, "within reach of a moving hazard");
    // The revive steps back along the road until it is clear.
    glm::vec3 p = SafeReset::clearBehind({-30, 0.7f, 6}, glm::quat(1, 0, 0, 0), nullptr);
    // Back is toward -z here, so the steps must go right through the hammer's reach and come out
    // on its far side.
    EXPECT_LT(p.z, -1.0f);
    EXPECT_TRUE(SafeReset::isClear(p, glm::quat(1, 0, 0, 0), nullptr));
}

TEST_F(Props, ASpawnerCopiesInsideItsBoxAfterASecondThenEveryDelay) {
    sky::GameObject* ball = box("Ball", {0, 50, 0}, {1, 1, 1});
    // Inactive, the ball is left out of the collider searches below, so they find the ground and
    // the copies only.
    ball->setActive(false);
    auto* s = sky::createGameObject("Spawner")->addComponent<CreateRandomObj>();
    // Two opposite corners of the box. Both have y 5, so each copy must be at exactly that height,
    // and with no body it stays there.
    s->pos_ = {{0, 5, 0}, {10, 5, 10}};
    s->Obj_ = ball;
    s->delay_ = 0.5f;
    run(0.9);
    EXPECT_EQ(sky::GameObject::findObjectsOfType<sky::BoxCollider>().size(), 1u) << "the ground only";
    run(1.2);
    int copies = 0;
    for (sky::BoxCollider* c : sky::GameObject::findObjectsOfType<sky::BoxCollider>()) {
        if (c->gameObject().name() == "Ground") continue;
        ++copies;
        glm::vec3 p = c->transform().position();
        EXPECT_FLOAT_EQ(p.y, 5);
        EXPECT_TRUE(p.x >= 0 && p.x <= 10 && p.z >= 0 && p.z <= 10);
    }
    EXPECT_EQ(copies, 3);  // at 1, 1.5 and 2 s
}

// The limits are times on one clock: rest until 1 s, move until 3 s, then start over the other
// way. That gives 2 s at 2 m/s, or 4 m, with the way back running from 4 s to 6 s.
TEST_F(Props, ASlidingWallRestsThenMovesForwardThenRestsThenMovesBack) {
    auto* wall = sky::createGameObject("Wall")->addComponent<WallsCollide>();
    wall->minlimit = 1;
    wall->maxlimit = 3;
    wall->speed = 2;
    f.frames(1);
    auto z = [&] { return wall->transform().position().z; };
    const float start = z();
    run(0.9);
    EXPECT_NEAR(z(), start, 1e-4) << "resting";
    run(2.1);
    EXPECT_NEAR(z(), start + 4, 0.1f) << "2 s forward at 2 m/s";
    run(0.9);
    EXPECT_NEAR(z(), start + 4, 0.1f) << "resting again";
    run(2.2);
    EXPECT_NEAR(z(), start, 0.15f) << "and back";
}

TEST_F(Props, ARandomBlockFieldKeepsAboutEightInNineAndTheRestDropWhenHit) {
    sky::GameObject* field = sky::createGameObject("Field");
    // A grid of 30 by 30, spaced 2 apart with blocks 1 wide, so no block touches another and sets
    // it off.
    for (int i = 0; i < 900; ++i) box("Block", {(i % 30) * 2.0f, 50, (i / 30) * 2.0f}, {1, 1, 1})->transform().setParent(&field->transform());
    field->addComponent<RandomLevel>();
    f.frames(2);
    auto blocks = field->getComponentsInChildren<sky::BoxCollider>();
    // Eight in nine of 900 is 800. With a separate draw for each block the spread is about 9, so
    // 60 either way leaves chance next to no room to fail the test.
    EXPECT_GT(blocks.size(), 740u);
    EXPECT_LT(blocks.size(), 860u);
    for (sky::BoxCollider* b : blocks) ASSERT_TRUE(b->getComponent<DelayedMoveBox>());
}

TEST_F(Props, APillarIsStretchedToTheCeilingOrTo250) {
    // The underside is at y 40, which is the length a pillar standing at y 0 must take. The open
    // pillar at x 50 is clear of the ceiling, which ends at x 5, and falls back to 250.
    box("Ceiling", {0, 40.5f, 0}, {10, 1, 10});
    sky::GameObject* under = sky::createGameObject("Pillar");
    under->addComponent<ChangeScaleWithRay>();
    sky::GameObject* open = sky::createGameObject("Open Pillar");
    open->transform().setPosition({50, 0, 0});
    open->addComponent<ChangeScaleWithRay>();
    f.frames(2);
    EXPECT_NEAR(under->getComponent<ChangeScaleWithRay>()->ScaleToSet, 40, 0.01);
    EXPECT_NEAR(under->transform().localScale().y, 40, 0.01);
    EXPECT_FLOAT_EQ(open->transform().localScale().y, 250);
}

TEST_F(Props, TheRingToolWritesTheChildrenBackAsRingsAndIsAButtonInTheInspector) {
    sky::GameObject* course = sky::createGameObject("Course");
    course->setActive(false);  // the controller stays idle: only its ring list is edited
    auto* lm = course->addComponent<LevelManager>();
    lm->ringPosition = {{1, 0, 0}, {2, 0, 5}};
    auto* tool = sky::createGameObject("Ring Tool")->addComponent<CreateLevel_>();
    tool->levelmanager_ = lm;
    // Makes one child for each ring, in list order, for SetCheckPoints to read back in the same
    // order.
    tool->CreateOldPoints();
    ASSERT_EQ(tool->gameObject().childCount(), 2u);
    tool->gameObject().child(1)->transform().setPosition({7, 1, 9});
    tool->SetCheckPoints();
    // Still two: the list is replaced, not added to.
    ASSERT_EQ(lm->ringPosition.size(), 2u);
    EXPECT_EQ(lm->ringPosition[1], glm::vec3(7, 1, 9));
    // The markers are switched off once their positions are written.
    EXPECT_FALSE(tool->gameObject().child(0)->activeSelf());
    // With no children the ring list is left empty.
    auto* empty = sky::createGameObject("Empty Tool")->addComponent<CreateLevel_>();
    empty->levelmanager_ = lm;
    empty->SetCheckPoints();
    // The same controller still held two rings, so the list is cleared even when there is nothing
    // to put in it.
    EXPECT_TRUE(lm->ringPosition.empty());
    const sky::MethodInfo* m = CreateLevel_::staticType().findMethod("SetCheckPoints");
    ASSERT_TRUE(m);
    // This flag in the type information is what makes the method a button.
    EXPECT_TRUE(m->tool);
}

}  // namespace
