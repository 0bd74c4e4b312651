// The physics world follows the scene: what is loaded, instantiated, switched on and off
// or destroyed appears in it and leaves it.
#include <gtest/gtest.h>

#include "ContactProbe.h"
#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace sky;
using namespace skytest;
using nlohmann::json;

namespace {
// Describes one scene object as JSON: a 2 m box collider at p, followed by the components in
// extra. Scene files and templates in these tests share this form.
json boxObject(const std::string& name, glm::vec3 p, json extra = json::array()) {
    json comps = json::array({{{"type", "BoxCollider"}, {"fields", {{"size", {2, 2, 2}}}}}});
    for (auto& c : extra) comps.push_back(c);
    return {{"name", name}, {"position", {p.x, p.y, p.z}}, {"components", comps}};
}

// Drops a ray from y = 50 down to -50 at the given x, with z = 0, and so tells whether a collider
// is in the world there. The name is written only on a hit, so after a miss the caller's string
// keeps its old value.
bool hitAt(float x, std::string* name = nullptr) {
    RaycastHit hit;
    bool ok = Physics::raycast({x, 50, 0}, {0, -1, 0}, 100.0f, hit);
    if (ok && name) *name = hit.collider->gameObject().name();
    return ok;
}

class SceneWorld : public ::testing::Test {
protected:
    EngineFixture f;
};
}  // namespace

TEST_F(SceneWorld, LoadedObjectsJoinAndLeaveWithTheirScene) {
    f.writeScene(0, "A", {{"objects", {boxObject("Wall A", {0, 0, 0})}}});
    f.writeScene(1, "B", {{"objects", {boxObject("Wall B", {10, 0, 0})}}});
    ASSERT_TRUE(SceneManager::loadSceneNow(0));
    std::string name;
    EXPECT_TRUE(hitAt(0, &name));
    EXPECT_EQ(name, "Wall A");
    SceneManager::loadScene(1);
    // loadScene only asks for the change, and this frame carries it out. loadSceneNow needs no
    // frame.
    f.frames(1);
    EXPECT_FALSE(hitAt(0)) << "the old scene's colliders are gone";
    EXPECT_TRUE(hitAt(10, &name));
    EXPECT_EQ(name, "Wall B");
}

TEST_F(SceneWorld, BodiesFromAFileFallAndKeepTheirSettings) {
    // The constraints are stored as a plain number. 2 | 8 has to come back as the X and Z position
    // flags, so changing the values of those flags would change what existing files mean.
    json body = {{"type", "Rigidbody"}, {"fields", {{"mass", 5}, {"useGravity", true}, {"constraints", 2 | 8}}}};
    f.writeScene(0, "A", {{"objects", {
        {{"name", "Ground"}, {"position", {0, -0.5, 0}}, {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {40, 1, 40}}}}}}}},
        boxObject("Crate", {0, 5, 0}, {body})}}});
    ASSERT_TRUE(SceneManager::loadSceneNow(0));
    GameObject* crate = GameObject::find("Crate");
    Rigidbody* rb = crate->getComponent<Rigidbody>();
    EXPECT_EQ(rb->mass(), 5.0f);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ);
    f.frames(120, 0.02f);
    // The ground's top is at y = 0 and the crate is 2 m high, so its centre comes to rest at 1.
    // The fall of 4 m takes about 0.9 s of the 2.4 s run.
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.05f) << "resting on the ground";
}

TEST_F(SceneWorld, TemplatesInstantiateIntoTheWorld) {
    f.writeResource("Crate", {{"template", boxObject("Crate", {0, 0, 0}, {{{"type", "Rigidbody"}}})}});
    auto tpl = Resources::load<Template>("Crate");
    // One copy is made from the template and the next from the live object, so both ways of
    // cloning have to bring collider and body along. glm takes w first, so the rotation is the
    // identity.
    GameObject* a = instantiate(*tpl, {0, 10, 0}, glm::quat(1, 0, 0, 0));
    GameObject* b = instantiate(*a, {5, 10, 0}, glm::quat(1, 0, 0, 0));
    // Checked before a frame runs: new objects can be hit at once.
    EXPECT_TRUE(hitAt(0));
    EXPECT_TRUE(hitAt(5));
    f.frames(25, 0.02f);
    // Half a second of fall is about 1.2 m, from 10 to near 8.8.
    EXPECT_LT(a->transform().position().y, 9.0f);
    EXPECT_LT(b->transform().position().y, 9.0f);
}

TEST_F(SceneWorld, SwitchedOffObjectsLeaveTheWorldAndComeBack) {
    f.writeScene(0, "A", {{"objects", {{{"name", "Group"}, {"children", {boxObject("Wall", {0, 0, 0})}}}}}});
    ASSERT_TRUE(SceneManager::loadSceneNow(0));
    GameObject* group = GameObject::find("Group");
    // Only the parent is switched, and the collider sits on its child, so the change has to reach
    // down the hierarchy.
    group->setActive(false);
    EXPECT_FALSE(hitAt(0));
    group->transform().setPosition({20, 0, 0});  // moved while away
    group->setActive(true);
    EXPECT_FALSE(hitAt(0));
    EXPECT_TRUE(hitAt(20)) << "back where its transform is now";
    destroyImmediate(*group);
    EXPECT_FALSE(hitAt(20));
}

TEST_F(SceneWorld, KeptAliveObjectsStayInTheWorldAcrossLoads) {
    f.writeScene(0, "A", {{"objects", {boxObject("Keep", {0, 0, 0})}}});
    f.writeScene(1, "B", {{"objects", json::array()}});
    ASSERT_TRUE(SceneManager::loadSceneNow(0));
    dontDestroyOnLoad(*GameObject::find("Keep"));
    SceneManager::loadSceneNow(1);
    // The second scene is empty, so a hit here can only be the object that was kept.
    EXPECT_TRUE(hitAt(0));
}

TEST_F(SceneWorld, MovingAParentMovesTheCollidersBelowIt) {
    f.writeScene(0, "A", {{"objects", {{{"name", "Platform"}, {"children", {boxObject("Deck", {0, 0, 0})}}}}}});
    ASSERT_TRUE(SceneManager::loadSceneNow(0));
    GameObject::find("Platform")->transform().setPosition({30, 0, 0});
    // No frame has run since the parent moved, so the query has to notice a change made above the
    // collider.
    EXPECT_FALSE(hitAt(0));
    EXPECT_TRUE(hitAt(30));
}

// Static colliders are mirrored only when they or an object above them moved: the watch
// has to follow them through reparenting, and a scaled one is rebuilt.
TEST_F(SceneWorld, StaticCollidersFollowReparentingAndScale) {
    f.writeScene(0, "A", {{"objects", {boxObject("Wall", {0, 0, 0}), {{"name", "Arm"}}, {{"name", "Hand"}}}}});
    ASSERT_TRUE(SceneManager::loadSceneNow(0));
    // Lets the static colliders settle in the world first, so what follows tests later changes and
    // not their first appearance.
    f.frames(2, 0.02f);
    Transform& wall = GameObject::find("Wall")->transform();
    Transform& arm = GameObject::find("Arm")->transform();
    Transform& hand = GameObject::find("Hand")->transform();
    hand.setParent(&arm);
    // The wall now hangs two levels below the arm, so a move of the arm reaches it through an
    // object that is not itself touched.
    wall.setParent(&hand);
    EXPECT_TRUE(hitAt(0)) << "kept its world position";
    arm.setPosition({10, 0, 0});
    std::string name;
    EXPECT_TRUE(hitAt(10, &name));
    EXPECT_EQ(name, "Wall");
    EXPECT_FALSE(hitAt(0));
    // The wall stays at x = 10 when taken out, so moving the arm to 20 must leave it there.
    wall.setParent(nullptr);
    arm.setPosition({20, 0, 0});
    EXPECT_TRUE(hitAt(10)) << "no longer below the arm";
    EXPECT_FALSE(hitAt(20));
    // The arm is at 20 and the wall at 10, an offset of -10 that is kept from now on. Moving the
    // arm to 30 therefore puts the wall at 20.
    wall.setParent(&hand);
    EXPECT_TRUE(hitAt(10));
    arm.setPosition({30, 0, 0});
    EXPECT_TRUE(hitAt(20)) << "below it again, where it was put back";
    EXPECT_FALSE(hitAt(10));
    // The wall covers 19 to 21 here, so 23 misses. Scaled by 4 it covers 16 to 24 and the same ray
    // hits.
    EXPECT_FALSE(hitAt(23));
    wall.setLocalScale({4, 1, 1});  // the 2 m box now spans 8 m across
    EXPECT_TRUE(hitAt(23));
    f.frames(1, 0.02f);
    // Asked again after a frame, since the rebuilt shape must also last through a step.
    EXPECT_TRUE(hitAt(23));
}
