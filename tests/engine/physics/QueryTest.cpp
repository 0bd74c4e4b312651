// Ray casts and bounds.
#include <gtest/gtest.h>

#include "ContactProbe.h"
#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace sky;
using namespace skytest;

namespace {
class Queries : public ::testing::Test {
protected:
    EngineFixture f;
};
}  // namespace

TEST_F(Queries, RayHitsTheNearestColliderWithinTheBound) {
    // The far box is made first, so returning the first one created would give the wrong answer.
    makeBox("Far", {0, 0, 20}, {4, 4, 1});
    makeBox("Near", {0, 0, 10}, {4, 4, 1});
    RaycastHit hit;
    // The direction has length 2, yet the distance expected is 9.5. Distances are in world units
    // and not in multiples of the direction.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 2}, 100.0f, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Near");
    // The box is centred at 10 and 1 thick, so its near face is at 9.5. The bound of 9.4 further
    // down ends just short of it.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 9.4f)) << "beyond the bound";
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, -1}, Physics::kUnbounded));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}, 100.0f)) << "no direction, no hit";
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1})) << "unbounded by default";
}

TEST_F(Queries, RayStartingInsideAColliderPassesThroughIt) {
    makeBox("Pillar", {0, 0, 0}, {1, 4, 1});
    makeBox("Ceiling", {0, 40, 0}, {10, 1, 10});
    RaycastHit hit;
    // The ray starts at the pillar's centre and has to leave it without a hit. The underside of
    // the ceiling is at 40 - 0.5 = 39.5.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 1, 0}, 250.0f, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ceiling");
    EXPECT_NEAR(hit.distance, 39.5f, 1e-3f);
}

TEST_F(Queries, TriggersAndIgnoredBodiesCanBeSkipped) {
    // Gate, car and wall stand one behind the other, so each thing left out of the search uncovers
    // the next.
    makeBox("Gate", {0, 0, 5}, {4, 4, 1}, 0, true);
    GameObject* car = makeBox("Car", {0, 0, 10}, {2, 2, 2}, 1.0f);
    makeBox("Wall", {0, 0, 15}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Gate");
    QueryOptions solidOnly;
    solidOnly.hitTriggers = false;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, solidOnly));
    EXPECT_EQ(hit.collider->gameObject().name(), "Car");
    EXPECT_EQ(hit.rigidbody(), bodyOf(car));
    // Added to the options already in use, so from here both the trigger and the car are passed.
    solidOnly.ignoreBody = bodyOf(car);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, solidOnly));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
}

TEST_F(Queries, RaySeesCollidersMovedAndAddedThisFrame) {
    GameObject* box = makeBox("Box", {0, 0, 10}, {1, 1, 1});
    box->transform().setPosition({0, 0, 30});
    RaycastHit hit;
    // No frame runs between these changes and the rays, so the query itself has to pick up new,
    // moved and scaled colliders.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
    box->transform().setLocalScale({1, 1, 5});
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
    // A depth of 1 scaled by 5 reaches 2.5 either side of z = 30, so the near face is at 27.5.
    EXPECT_NEAR(hit.distance, 27.5f, 1e-3f) << "scaled by its transform";
}

TEST_F(Queries, RayFindsTheColliderOfACompoundBody) {
    GameObject* root = createGameObject("Root");
    root->addComponent<Rigidbody>()->setUseGravity(false);
    for (int i = 0; i < 2; ++i) {
        GameObject* part = createGameObject(i ? "Right" : "Left");
        part->transform().setParent(&root->transform());
        part->transform().setLocalPosition({i ? 2.0f : -2.0f, 0, 0});
        // Both boxes belong to the root's body, and they are told apart by the collider in the
        // hit, not by the body.
        part->addComponent<BoxCollider>();
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({2, 10, 0}, {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Right");
    ASSERT_TRUE(Physics::raycast({-2, 10, 0}, {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Left");
}

TEST_F(Queries, ShapesOfEveryKindAreHit) {
    GameObject* s = makeSphere("Sphere", {0, 0, 10}, 1.0f);
    // Radius 1 times the largest scale 2 gives 2, so the ray meets the sphere at 10 - 2 = 8, even
    // though the stretched axis lies across the ray.
    s->transform().setLocalScale({2, 1, 1});  // the largest axis scales the radius
    GameObject* c = createGameObject("Capsule");
    c->transform().setPosition({10, 0, 10});
    auto* cap = c->addComponent<CapsuleCollider>();
    cap->setDirection(2);  // along Z: 2 long, radius 0.5
    GameObject* m = createGameObject("Ramp");
    m->transform().setPosition({20, 0, 0});
    auto* mesh = m->addComponent<MeshCollider>();
    // A flat 10 m square of two triangles. Their corner order makes both normals point up, towards
    // the ray that comes from above.
    mesh->setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    ASSERT_TRUE(Physics::raycast({10, 0, 0}, {0, 0, 1}, 100.0f, hit));
    // Half the length of 2 lies in front of the centre, giving 10 - 1 = 9. A capsule lying across
    // the ray would give 9.5.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    ASSERT_TRUE(Physics::raycast({20, 5, 0}, {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider.get(), mesh);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}

TEST_F(Queries, BrokenMeshIsReportedAndCollidesWithNothing) {
    GameObject* m = createGameObject("Broken");
    // There are two vertices, so 0 and 1 are the valid indices and 7 points past the end.
    m->addComponent<MeshCollider>()->setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
    EXPECT_FALSE(Physics::raycast({0.2f, 5, 0.1f}, {0, -1, 0}, 10.0f));
    // The message has to name the object, so that the broken mesh can be found in a scene.
    EXPECT_TRUE(Log::contains("MeshCollider on Broken"));
}

TEST_F(Queries, BoundsAndClosestPoint) {
    GameObject* box = makeBox("Box", {10, 0, 0}, {2, 2, 2});
    box->transform().setEulerAngles({0, 45, 0});
    Bounds b = box->getComponent<Collider>()->bounds();
    // The bounds stay aligned with the world axes, so a turn of 45 degrees widens them: cos 45 +
    // sin 45 = 1.414 for half sides of 1. The height is not affected by a turn about y.
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
    glm::vec3 p = box->getComponent<Collider>()->closestPointOnBounds({0, 5, 0});
    // Each coordinate is clamped on its own: x = 0 goes up to 10 - 1.414 = 8.586 and y = 5 comes
    // down to 1.
    EXPECT_NEAR(p.x, 10.0f - std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
    // The closest point lies on the border, so contains has to count the border as inside.
    EXPECT_TRUE(b.contains(b.closestPoint({100, 100, 100})));
}

// The sweep a following camera keeps out of walls with: the sphere stops where its surface
// meets the first solid, it slips past an edge a ray of its centre would miss by less than
// its radius, and triggers, bodies and what it starts inside can be passed through.
TEST_F(Queries, SphereCastStopsAtTheFirstSolidItsSurfaceTouches) {
    makeBox("Wall", {0, 0, 10}, {4, 4, 1});
    // The post covers x from 1.1 to 1.5. A sphere of radius 0.5 passes it, one of 1.2 overlaps its
    // edge by 0.1.
    makeBox("Post", {1.3f, 0, 5}, {0.4f, 4, 0.4f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100.0f, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall") << "the post is 1.1 m off the line, beyond the radius";
    EXPECT_NEAR(hit.distance, 9.0f, 0.02f) << "the centre stops a radius short of the face";
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 1.2f, {0, 0, 1}, 100.0f, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Post") << "a wider sphere catches the post's edge";
    // The bound limits how far the centre travels. Touching the wall takes 9, so 8 is too short.
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 8.0f, hit)) << "beyond the bound";
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 0}, 100.0f, hit)) << "no direction";
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.0f, {0, 0, 1}, 100.0f, hit)) << "no radius";
}

TEST_F(Queries, SphereCastSkipsTriggersBodiesAndWhatItStartsIn) {
    // The room reaches 1.5 each way, so the sphere of 0.3 starts wholly inside it.
    makeBox("Room", {0, 0, 0}, {3, 3, 3});
    makeBox("Gate", {0, 0, 5}, {4, 4, 1}, 0, true);
    GameObject* car = makeBox("Car", {0, 0, 10}, {2, 2, 2}, 1.0f);
    makeBox("Wall", {0, 0, 15}, {4, 4, 1});
    RaycastHit hit;
    QueryOptions only;
    ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 100.0f, hit, only));
    EXPECT_EQ(hit.collider->gameObject().name(), "Gate") << "starting inside the room does not stop it";
    only.hitTriggers = false;
    ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 100.0f, hit, only));
    EXPECT_EQ(hit.collider->gameObject().name(), "Car");
    only.ignoreBody = bodyOf(car);
    ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 100.0f, hit, only));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    // Cleared again, so that passing the car can only be due to the switch on the next line. The
    // wall has no body and must still stop the sphere.
    only.ignoreBody = nullptr;
    only.hitBodies = false;
    ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 100.0f, hit, only));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall") << "bodies are passed by when asked";
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, only));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall") << "rays honour the same switch";
}
