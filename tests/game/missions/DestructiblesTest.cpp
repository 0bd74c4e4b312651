// The destructible props: shattering crates, brick walls, poles and props that vanish.
#include "MissionFixture.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "game/level/BreakableObject.h"
#include "game/level/BrickBreak.h"
#include "game/level/DestoryPoles.h"
#include "game/level/DestroyObjafterCollision.h"

namespace missiontest {
namespace {

// Each test gets a loaded scene with one mission on a two-ring course, and makes its own props at
// z = 300 or beyond, well away from the rings at z = 0 and 40.
class DestructiblesTest : public MissionTest {
protected:
    void SetUp() override {
        // Two of these go under the "fragments" child below, so one broken prop adds exactly two
        // bodies to what fragments() counts.
        json piece = {{"name", "Piece"},
                      {"components", json::array({{{"type", "Rigidbody"}}, {{"type", "BoxCollider"}, {"fields", {{"size", {0.4, 0.4, 0.4}}}}}})}};
        engine.writeResource("Pieces", {{"template", {{"name", "Pieces"}, {"children", json::array({{{"name", "fragments"}, {"children", json::array({piece, piece})}}})}}}});
        Course ordered;
        ordered.rings = line(2);
        writeCourse("Run", ordered);
        loadScene(json::array({mission(8, "Run", 0, 0, 100)}));
    }
    // Builds a prop from one template and returns it after its first frame. The resource name
    // "Prop" is shared, so every call writes it again before loading. The look argument names the
    // prop's only child, which one test uses to change how the prop breaks.
    sky::GameObject* prop(const std::string& name, glm::vec3 at, const json& comps, const std::string& look = "Look") {
        json o = {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", comps}, {"children", json::array({{{"name", look}}})}};
        engine.writeResource("Prop", {{"template", o}});
        sky::GameObject* g = sky::instantiate(*sky::Resources::load<sky::Template>("Prop"), at, glm::quat(1, 0, 0, 0));
        g->setName(name);  // a copy is called "Prop(Clone)"; the course names its targets
        frames(1);
        return g;
    }
    // The body is kinematic, so the car's push can't move it and the prop stays where the test put
    // it until it breaks.
    json breakable(float waitForDestroy = 2) {
        return json::array({{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
                            {{"type", "BoxCollider"}, {"fields", {{"size", {2, 2, 2}}}}},
                            {{"type", "BreakableObject"}, {"fields", {{"fragments", "Pieces"}, {"waitForDestroy", waitForDestroy}}}}});
    }
    // The car is 4 long and the prop 2 deep, so they touch when their centres are 3 apart along z.
    // At 2.4 they already overlap by 0.6, and contact does not depend on the car covering any
    // distance first.
    void hit(sky::GameObject& target) {
        place(target.transform().position() + glm::vec3(0, 0, -2.4f), {0, 0, 8});
        steps(3);
        // Parking the car far off ends the contact, so that neither the pieces nor a prop made
        // later at another spot meets it by chance. The car has no gravity and stays there.
        place({0, 80, -200});
        steps(1);
    }
    size_t fragments() {
        size_t n = 0;
        for (auto* rb : sky::GameObject::findObjectsOfType<sky::Rigidbody>()) n += rb->gameObject().name() == "Piece";
        return n;
    }
};

// Follows one count through three hits: a prop out of order leaves it at 1, then with the
// destruction flag on, "3" takes it to 2 and "0" to 3.
TEST_F(DestructiblesTest, ATargetAheadInOrderBreaksWithoutCountingAndCountsInADestructionTask) {
    startMission(0);
    ASSERT_EQ(course()->collectedRings, 1);
    sky::GameObject* ahead = prop("3", {50, 0, 300}, breakable());
    hit(*ahead);
    EXPECT_EQ(course()->collectedRings, 1) << "not the next target in order";
    EXPECT_EQ(fragments(), 2u) << "but it breaks";
    // The flag is switched on the running course, so the count carries on from 1 and the same name
    // "3" is tried under both rules.
    course()->destructionMode_ = true;
    sky::GameObject* other = prop("3", {100, 0, 300}, breakable());
    // Cleared right before the hit, so that the search for the sound sees only what this hit
    // logged.
    sky::Log::clear();
    hit(*other);
    EXPECT_EQ(course()->collectedRings, 2);
    EXPECT_TRUE(sky::Log::contains("RingSound"));
    sky::GameObject* zero = prop("0", {150, 0, 300}, breakable());
    sky::Log::clear();
    hit(*zero);
    EXPECT_EQ(course()->collectedRings, 3) << "a prop called \"0\" still counts";
    EXPECT_FALSE(sky::Log::contains("RingSound")) << "but silently";
}

// The second hit must come while the broken crate is still there, within its delay of 2 seconds;
// hit() takes only four physics steps.
TEST_F(DestructiblesTest, ABrokenPropCountsOnceAndIsGoneWithItsPiecesAfterTheDelay) {
    sky::GameObject* crate = prop("0", {50, 0, 300}, breakable());
    // The Ref turns false once the object is destroyed, where the plain pointer would be left
    // dangling. After the wait only the Ref may be used.
    sky::Ref<sky::GameObject> ref = crate;
    hit(*crate);
    EXPECT_FLOAT_EQ(store->getFloat("DestroyLogs", 0), 1.0f);
    EXPECT_TRUE(crate->getComponent<BreakableObject>()->broken);
    hit(*crate);
    EXPECT_FLOAT_EQ(store->getFloat("DestroyLogs", 0), 1.0f) << "a second hit does nothing more";
    run(2.1);
    EXPECT_FALSE(ref) << "removed with its pieces";
    EXPECT_EQ(fragments(), 0u);
}

// A delay of 0 does not mean at once: it leaves the pieces in the scene for good as far as this
// test looks, while the prop itself is gone within 1.1 seconds.
TEST_F(DestructiblesTest, WithNoDestroyDelayThePiecesStayAfterThePropGoes) {
    sky::GameObject* crate = prop("0", {50, 0, 300}, breakable(0));
    sky::Ref<sky::GameObject> ref = crate;
    hit(*crate);
    run(1.1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(fragments(), 2u);
}

// Here the child is called "0", not the prop alone. That skips both the pieces and the
// "DestroyLogs" count, and one frame is enough for the prop to go.
TEST_F(DestructiblesTest, APropWhoseLookIsCalledZeroVanishesWithoutPieces) {
    sky::GameObject* crate = prop("0", {50, 0, 300}, breakable(), "0");
    sky::Ref<sky::GameObject> ref = crate;
    hit(*crate);
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(fragments(), 0u);
    EXPECT_FLOAT_EQ(store->getFloat("DestroyLogs", 0), 0.0f);
}

TEST_F(DestructiblesTest, OneTouchOfABrickReleasesTheWholeWall) {
    // Three bricks held by trigger colliders on kinematic bodies; the wall lists their bodies.
    json wall = {{"name", "Wall"},
                 {"components", json::array({{{"type", "BrickBreak"}, {"fields", {{"breakableRB", json::array({ref(20), ref(21), ref(22)})}}}}})},
                 {"children", json::array()}};
    // The ids 20 to 22 are the ones the wall's list refers to. The bricks' own BrickBreak
    // components carry no list, so releasing the neighbours has to go through the wall.
    for (int i = 0; i < 3; ++i)
        wall["children"].push_back(
            {{"name", "Brick " + std::to_string(i)},
             {"position", {1.2 * i, 0, 0}},
             {"components", json::array({{{"type", "Rigidbody"}, {"id", 20 + i}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
                                         {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {1, 1, 1}}}}},
                                         {{"type", "BrickBreak"}}})}});
    engine.writeResource("Wall", {{"template", wall}});
    sky::GameObject* w = sky::instantiate(*sky::Resources::load<sky::Template>("Wall"), {0, 0, 400}, glm::quat(1, 0, 0, 0));
    frames(1);
    // Along x the bricks are centred at 0, 1.2 and 2.4 and are 1 wide. The car, 2 wide and centred
    // at 3.4, covers 2.4 to 4.4: it overlaps the last brick (1.9 to 2.9) and misses the middle
    // one, which ends at 1.7.
    place(w->child(2)->transform().position() + glm::vec3(1.0f, 0, 0));  // touches the end brick only
    steps(2);
    for (int i = 0; i < 3; ++i) {
        sky::GameObject* b = w->child(i);
        EXPECT_FALSE(b->getComponent<sky::Rigidbody>()->isKinematic()) << i;
        EXPECT_FALSE(b->getComponent<sky::BoxCollider>()->isTrigger()) << i;
    }
    frames(1);
    EXPECT_FALSE(w->child(2)->getComponent<BrickBreak>()) << "the touched brick lets go once";
    EXPECT_TRUE(w->child(0)->getComponent<BrickBreak>());
}

TEST_F(DestructiblesTest, APoleTouchedOnlyByTheEnvironmentKeepsFloating) {
    sky::GameObject* env = sky::createGameObject("ENV");
    env->transform().setPosition({0, -1, 500});
    env->addComponent<sky::BoxCollider>()->setSize({20, 1, 20});
    // The pole drops onto the environment in its first seconds: that contact changes nothing.
    json pole = json::array({{{"type", "Rigidbody"}}, {{"type", "BoxCollider"}, {"fields", {{"size", {0.3, 3, 0.3}}}}}, {{"type", "DestoryPoles"}}});
    // The ground's top is at -0.5 and the pole's foot at 1.3 - 1.5 = -0.2, so it starts 0.3 above
    // the ground and has to fall to touch it.
    sky::GameObject* p = prop("Pole", {0, 1.3f, 500}, pole);
    sky::Ref<sky::GameObject> ref = p;
    auto* rb = p->getComponent<sky::Rigidbody>();
    bool touched = false;
    // Stops at the first step with contact, so the 3 seconds that follow are run after the pole
    // has touched the ground.
    for (int i = 0; i < 180 && !touched; ++i) {
        steps(1);
        touched = rb->isColliding();
    }
    ASSERT_TRUE(touched) << "the pole never reached the ground";
    run(3.1);
    EXPECT_FALSE(rb->useGravity()) << "floating after 3 s";
    EXPECT_FLOAT_EQ(rb->mass(), 5.0f);
    EXPECT_FALSE(p->getComponent<DestoryPoles>()->trigger);
    // Longer than the 15 seconds or so a knocked-down pole lasts, so a pole set off by the ground
    // would be gone by now.
    run(16);
    EXPECT_TRUE(ref) << "the environment never knocks it down";
    place(p->transform().position() + glm::vec3(0, 0, -1.0f), {0, 0, 6});
    steps(3);
    EXPECT_TRUE(rb->useGravity()) << "the car knocks it down";
    EXPECT_TRUE(p->getComponent<DestoryPoles>()->trigger);
    // The two waits bracket the removal: still there after 14.5 seconds, gone after 15.1.
    run(14.5);
    EXPECT_TRUE(ref);
    run(0.6);
    EXPECT_FALSE(ref);
}

TEST_F(DestructiblesTest, APropHitByTheCarGoesAfterItsDelay) {
    json comps = json::array({{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
                              {{"type", "BoxCollider"}, {"fields", {{"size", {2, 2, 2}}}}},
                              {{"type", "DestroyObjafterCollision"}, {"fields", {{"destroyAfter", 1.5}}}}});
    sky::GameObject* p = prop("Cone", {50, 0, 300}, comps);
    sky::Ref<sky::GameObject> ref = p;
    hit(*p);
    EXPECT_TRUE(p->getComponent<DestroyObjafterCollision>()->isTriggered);
    // With a delay of 1.5 seconds the prop must outlast 1.3 and be gone by 1.6.
    run(1.3);
    EXPECT_TRUE(ref);
    run(0.3);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace missiontest
