// Trigger and collision callbacks: once per pair per entry, to both sides and to the
// rigid body's object, with exits when a collider leaves mid-contact.
#include <gtest/gtest.h>

#include "ContactProbe.h"
#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace sky;
using namespace skytest;

// Destroys whatever collides with its object, from inside the callback.
class Remover : public Component {
    SKY_TYPE(Remover, Component)
public:
    std::vector<std::string> removed;
    void onCollisionEnter(const Collision& c) override {
        // The name is taken first, since the object is gone after the next line.
        removed.push_back(c.gameObject()->name());
        // Immediate, so the object vanishes while the contacts of this step are still being
        // reported.
        destroyImmediate(*c.gameObject());
    }
};

SKY_REGISTER(Remover) {}

namespace {
constexpr float kStep = 0.02f;

class Contacts : public ::testing::Test {
protected:
    EngineFixture f;
    void steps(int n) { f.frames(n, kStep); }
    // A trigger volume the tests move things through, with a probe on it.
    ContactProbe* zone() {
        // The volume reaches from -2 to 2 on each axis. Mass 0 leaves it without a body, so
        // whatever enters has to bring one.
        GameObject* z = makeBox("Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
        return z->addComponent<ContactProbe>();
    }
};

// A ball that stays exactly where it is put. It needs a mass to get a body at all, because a
// static trigger takes no notice of static colliders, and being kinematic keeps gravity from
// pulling it out of the zone.
GameObject* kinematicBall(const std::string& name, const glm::vec3& p) {
    GameObject* b = makeSphere(name, p, 0.5f, 1.0f);
    bodyOf(b)->setKinematic(true);
    return b;
}
}  // namespace

TEST_F(Contacts, TriggerEnterAndExitOncePerEntry) {
    ContactProbe* z = zone();
    GameObject* ball = makeSphere("Ball", {0, 0, -10}, 0.5f, 1.0f);
    auto* ballProbe = ball->addComponent<ContactProbe>();
    Physics::setGravity({0, 0, 0});
    // 100 frames at 10 m/s are 20 m, so the ball goes from z = -10 to 10 and clears the zone on
    // both sides.
    bodyOf(ball)->setVelocity({0, 0, 10});
    steps(100);  // through the zone and out the far side
    // The whole list is compared, so a repeated event or a wrong order fails as well as a missing
    // one.
    EXPECT_EQ(z->events, (std::vector<std::string>{"enter:Ball", "exit:Ball"}));
    EXPECT_EQ(ballProbe->events, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
    bodyOf(ball)->setVelocity({0, 0, -10});
    steps(100);  // and back again: a second entry
    EXPECT_EQ(z->count("enter:Ball"), 2);
    EXPECT_EQ(z->count("exit:Ball"), 2);
}

TEST_F(Contacts, ResidentInATriggerGetsNoRepeatedEnter) {
    ContactProbe* z = zone();
    // The floor's top is at -2.5, just under the zone. The crate rests on it with its upper half
    // metre inside the trigger.
    makeBox("Floor", {0, -3, 0}, {20, 1, 20});
    makeBox("Crate", {0, -2.0f, 0}, {1, 1, 1}, 1.0f);  // falls asleep inside the zone
    steps(300);
    EXPECT_EQ(z->events, (std::vector<std::string>{"enter:Crate"}));
}

TEST_F(Contacts, StaticTriggerIgnoresStaticColliders) {
    ContactProbe* z = zone();
    // The wall lies wholly inside the zone, yet neither side has a rigid body, so the overlap must
    // raise nothing.
    makeBox("Wall", {0, 0, 0}, {1, 1, 1});
    steps(10);
    EXPECT_TRUE(z->events.empty());
}

TEST_F(Contacts, KinematicBodyInATriggerCounts) {
    ContactProbe* z = zone();
    kinematicBall("Ball", {0, 0, 0});
    steps(2);
    EXPECT_EQ(z->events, (std::vector<std::string>{"enter:Ball"}));
}

TEST_F(Contacts, DeactivationMidContactEndsThePairAndReactivationEntersAgain) {
    ContactProbe* z = zone();
    GameObject* ball = kinematicBall("Ball", {0, 0, 0});
    steps(2);
    ball->setActive(false);
    // No step has run since the switch, so the exit has to come from within setActive.
    EXPECT_EQ(z->events, (std::vector<std::string>{"enter:Ball", "exit:Ball"})) << "the exit comes at once";
    steps(5);
    // Later steps must not find the lost pair again and report a second exit.
    EXPECT_EQ(z->events.size(), 2u);
    ball->setActive(true);
    steps(2);
    EXPECT_EQ(z->events, (std::vector<std::string>{"enter:Ball", "exit:Ball", "enter:Ball"}));
}

TEST_F(Contacts, DisablingTheTriggerTellsBothSides) {
    ContactProbe* z = zone();
    GameObject* ball = kinematicBall("Ball", {0, 0, 0});
    auto* ballProbe = ball->addComponent<ContactProbe>();
    steps(2);
    GameObject::find("Zone")->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(z->count("exit:Ball"), 1) << "the zone's own object is still active";
    EXPECT_EQ(ballProbe->count("exit:Zone"), 1);
    steps(5);
    // The two shapes still overlap after the switch, so a disabled trigger that kept being tested
    // would show up as another enter.
    EXPECT_EQ(z->count("enter:Ball"), 1);
}

TEST_F(Contacts, DestroyMidContactGivesOneExitAndNoDanglingPair) {
    ContactProbe* z = zone();
    GameObject* ball = kinematicBall("Ball", {0, 0, 0});
    steps(2);
    // Not the immediate form, so the exit is looked for after one more frame.
    destroy(*ball);
    steps(1);
    EXPECT_EQ(z->events, (std::vector<std::string>{"enter:Ball", "exit:Ball"}));
    // Another ball in the same place under another name. A leftover pair would show as an extra
    // event for the first ball or as a missing enter for this one.
    kinematicBall("Ball2", {0, 0, 0});
    steps(5);
    EXPECT_EQ(z->events, (std::vector<std::string>{"enter:Ball", "exit:Ball", "enter:Ball2"}));
}

TEST_F(Contacts, CallbacksReachTheColliderObjectAndTheBodyObject) {
    ContactProbe* z = zone();
    GameObject* car = createGameObject("Car");
    car->transform().setPosition({0, 0, -10});
    auto* rb = car->addComponent<Rigidbody>();
    rb->setUseGravity(false);
    auto* rootProbe = car->addComponent<ContactProbe>();
    GameObject* body = createGameObject("Body");
    // The part has to sit at the car, 10 m from the zone's centre. Left at the world origin it
    // would start inside the trigger.
    body->transform().setParent(&car->transform(), false);
    // With no body here, this box belongs to the car's body. That is why one overlap is reported
    // to both the part and the car.
    body->addComponent<BoxCollider>();
    auto* partProbe = body->addComponent<ContactProbe>();
    rb->setVelocity({0, 0, 10});
    steps(100);
    EXPECT_EQ(rootProbe->events, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
    EXPECT_EQ(partProbe->events, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
    EXPECT_EQ(z->events, (std::vector<std::string>{"enter:Body", "exit:Body"})) << "the zone sees the collider";
}

TEST_F(Contacts, CollisionEnterOnceWithContactsForBothSides) {
    GameObject* ground = makeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* groundProbe = ground->addComponent<ContactProbe>();
    // The crate's underside starts at y = 2, so it falls 2 m and lands at sqrt(2 * 9.81 * 2),
    // about 6.26 m/s.
    GameObject* crate = makeBox("Crate", {0, 2.5f, 0}, {1, 1, 1}, 3.0f);
    auto* crateProbe = crate->addComponent<ContactProbe>();
    steps(150);
    // Asserts, because the first recorded collision is read below and an empty list would make
    // that invalid.
    ASSERT_EQ(crateProbe->events, (std::vector<std::string>{"hit:Ground"}));
    ASSERT_EQ(groundProbe->events, (std::vector<std::string>{"hit:Crate"}));
    const Collision& c = crateProbe->collisions[0];
    EXPECT_EQ(c.contactCount(), 4) << "a box landing flat touches at its four corners";
    for (const ContactPoint& p : c.contacts) {
        // The normal points towards the object that receives the callback: up for the crate, down
        // for the ground further below.
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_EQ(p.thisCollider.get(), crate->getComponent<Collider>());
    }
    // This field is the other side's body. The ground has none, while the ground's own record
    // names the crate's.
    EXPECT_EQ(c.rigidbody.get(), nullptr);
    // Positive, because seen from the crate the ground comes up at it.
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.0f), 0.5f);
    EXPECT_GT(c.impulse.y, 0.0f);
    const Collision& g = groundProbe->collisions[0];
    EXPECT_EQ(g.rigidbody.get(), bodyOf(crate));
    EXPECT_NEAR(g.contacts[0].normal.y, -1.0f, 1e-3f);
}

TEST_F(Contacts, BouncingBackIsANewEntry) {
    makeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ball = makeSphere("Ball", {0, 3, 0}, 0.5f, 1.0f);
    ball->getComponent<SphereCollider>()->setBounciness(1.0f);
    // Both surfaces get full bounce, so combining the two values cannot take any of it away.
    GameObject::find("Ground")->getComponent<BoxCollider>()->setBounciness(1.0f);
    auto* probe = ball->addComponent<ContactProbe>();
    // The ball falls 2.5 m to its first hit at about 0.71 s, and a full bounce brings it back at
    // about 2.14 s. 120 steps are 2.4 s, enough for both.
    steps(120);
    EXPECT_GE(probe->count("hit:Ground"), 2);
}

TEST_F(Contacts, HandlerThatDestroysTheOtherSideIsSafe) {
    makeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* a = makeBox("A", {0, 1, 0}, {1, 1, 1}, 1.0f);
    GameObject* b = makeBox("B", {3, 1, 0}, {1, 1, 1}, 1.0f);
    auto* remover = GameObject::find("Ground")->addComponent<Remover>();
    a->addComponent<ContactProbe>();  // the crate's own handlers still run or are skipped, never dangle
    // These turn false once their object is destroyed, which the raw pointers a and b cannot show.
    Ref<GameObject> aRef(a), bRef(b);
    steps(60);
    // Both crates landed in the same steps; each was removed by the ground's handler, once.
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
    EXPECT_EQ(remover->removed, (std::vector<std::string>{"A", "B"}));
    // More steps after the removal, so a contact that still held one of the crates would have a
    // chance to surface before the log is searched.
    steps(30);
    EXPECT_FALSE(Log::contains("exception"));
}
