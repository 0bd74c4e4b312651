#include <gtest/gtest.h>

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/ShadowMap.h"
#include "support/TestSupport.h"

namespace {
class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Screen::setSize(1280, 720);
        camera = sky::createGameObject("Cam")->addComponent<sky::Camera>();
        shared = sky::Material::create("Standard", "Shared");
    }
    sky::MeshRenderer* box(glm::vec3 pos, std::shared_ptr<sky::Material> mat = nullptr) {
        sky::GameObject* g = sky::createGameObject("Box");
        g->transform().setPosition(pos);
        auto* r = g->addComponent<sky::MeshRenderer>();
        r->sharedMaterial = mat ? mat : shared;
        return r;
    }
    sky::DrawList build(bool casters = false) {
        sky::DrawList list;
        sky::Frustum view = sky::Frustum::fromMatrix(camera->viewProjectionMatrix());
        sky::ShadowReach reach{view, glm::vec3(0, -100, 0), 0.0f};  // a sun overhead
        list.build(view, camera->transform().position(), casters ? &reach : nullptr);
        return list;
    }
    skytest::EngineFixture engine;
    sky::Camera* camera = nullptr;
    std::shared_ptr<sky::Material> shared;
};
}  // namespace

TEST_F(DrawListTest, OneMeshOneMaterialIsOneBatch) {
    for (int i = 0; i < 1000; ++i) box({(i % 40) - 20.0f, (i / 40) * 0.5f - 6, 30});
    sky::DrawList list = build();
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].count, 1000u);
    EXPECT_EQ(list.instances.size(), 1000u);
    EXPECT_EQ(list.instances[0].model[3].z, 30.0f);
}

TEST_F(DrawListTest, OwnMaterialsMeshesAndMirroringSplitBatches) {
    for (int i = 0; i < 6; ++i) box({i * 1.0f, 0, 20});
    auto* special = box({0, 2, 20});
    special->material()->setColor({1, 0, 0, 1});
    box({2, 2, 20})->mesh = sky::PrimitiveType::Sphere;
    box({4, 2, 20})->transform().setLocalScale({-1, 1, 1});
    sky::DrawList list = build();
    ASSERT_EQ(list.opaque.size(), 4u);
    uint32_t total = 0;
    for (const auto& b : list.opaque) total += b.count;
    EXPECT_EQ(total, 9u);
    int mirrored = 0;
    for (const auto& b : list.opaque) mirrored += b.mirrored;
    EXPECT_EQ(mirrored, 1);
}

TEST_F(DrawListTest, OnlyWhatTheCameraSeesAndOnlyCastersForShadows) {
    box({0, 0, 10});
    box({0, 0, -10});          // behind
    box({500, 0, 10});         // far to the side
    box({0, 0, 2000});         // past the far plane
    box({0, 2, 10})->castShadows = false;
    auto* hidden = box({0, 4, 10});
    hidden->gameObject().setActive(false);
    auto* off = box({0, 6, 10});
    off->setEnabled(false);
    EXPECT_EQ(build().instances.size(), 2u);
    EXPECT_EQ(build(true).instances.size(), 1u);
    off->setEnabled(true);
    EXPECT_EQ(build().instances.size(), 3u);
}

TEST_F(DrawListTest, TransparentThingsComeFarToNearAfterOpaque) {
    auto glass = sky::Material::create("Transparent", "Glass");
    auto smoke = sky::Material::create("Transparent", "Smoke");
    box({0, 0, 10}, glass);
    box({0, 0, 30}, glass);
    box({0, 0, 20}, glass);
    box({0, 0, 25}, smoke);
    box({0, 0, 5});
    sky::DrawList list = build();
    EXPECT_EQ(list.opaque.size(), 1u);
    // Far to near; neighbours of one mesh and material share a draw (its instances keep the order).
    ASSERT_EQ(list.transparent.size(), 3u);
    std::vector<float> order;
    for (const auto& b : list.transparent)
        for (uint32_t i = 0; i < b.count; ++i) order.push_back(list.instances[b.first + i].model[3].z);
    EXPECT_EQ(order, (std::vector<float>{30, 25, 20, 10}));
    EXPECT_EQ(list.transparent[2].count, 2u);
    EXPECT_EQ(list.transparent[1].material, smoke.get());
    EXPECT_TRUE(build(true).transparent.empty());
}

TEST_F(DrawListTest, MovingAParentMovesWhatTheChildDraws) {
    auto* child = box({0, 0, 10});
    sky::GameObject* parent = sky::createGameObject("Parent");
    child->transform().setParent(&parent->transform());
    EXPECT_NEAR(child->bounds().center().z, 10.0f, 1e-5f);
    parent->transform().setPosition({0, 0, 5});
    EXPECT_NEAR(child->bounds().center().z, 15.0f, 1e-5f);
    EXPECT_NEAR(build().instances[0].model[3].z, 15.0f, 1e-5f);
}

TEST_F(DrawListTest, ShadowFitHoldsTheShadowedPartOfTheView) {
    camera->transform().setPosition({10, 5, -20});
    camera->transform().setEulerAngles({15, 30, 0});
    glm::vec3 lightDir = glm::normalize(glm::vec3(0.4f, -0.8f, 0.3f));
    sky::gl::ShadowFit fit = sky::gl::fitShadow(*camera, lightDir, 60.0f, 1024);
    // Points the camera sees within the shadow distance land inside the light's view.
    for (float z : {1.0f, 20.0f, 59.0f})
        for (glm::vec2 vp : {glm::vec2(0, 0), glm::vec2(1, 1), glm::vec2(0.5f, 0.5f), glm::vec2(1, 0)}) {
            sky::ViewRay r = camera->viewportPointToRay(vp);
            glm::vec3 p = camera->transform().position() + r.direction * (z / glm::dot(r.direction, camera->transform().forward()));
            glm::vec4 clip = fit.viewProjection * glm::vec4(p, 1.0f);
            EXPECT_LE(std::abs(clip.x / clip.w), 1.0f);
            EXPECT_LE(std::abs(clip.y / clip.w), 1.0f);
            EXPECT_LE(std::abs(clip.z / clip.w), 1.0f);
        }
    EXPECT_GT(fit.texelWorld, 0.0f);
}

// Receivers the shadow map does not cover (past the shadow distance) are batched apart as
// not receiving; one that reaches into the map, a long road, still receives. A small thing
// past the map whose mesh and material have a receiving batch joins it (its pixels find no
// shadow either way, and it saves a draw); a large one (the far ground) stays apart.
TEST_F(DrawListTest, OnlyWhatTheShadowMapCoversReceivesShadows) {
    camera->transform().setPosition({0, 3, 0});
    glm::vec3 lightDir = glm::normalize(glm::vec3(0.3f, -0.8f, 0.5f));
    sky::gl::ShadowFit fit = sky::gl::fitShadow(*camera, lightDir, 32.0f, 1024);
    sky::ShadowCover cover{fit.sampleMatrix, 0.05f, 0.001f};
    auto other = sky::Material::create("Standard", "Other");
    box({0, 0, 10});
    box({2, 0, 20});
    box({0, 0, 200});   // small and far: joins the near boxes
    box({-3, 0, 400});  // the same
    auto* road = box({0, 0, 150});
    road->transform().setLocalScale({8, 0.1f, 300});  // from z 0 to 300
    auto* field = box({0, -1, 600});
    field->transform().setLocalScale({400, 0.1f, 300});  // far ground: apart
    box({5, 0, 300}, other);  // far, nothing of its kind near: one batch as it is
    auto* off = box({1, 0, 12});
    off->receiveShadows = false;
    auto* farOff = box({1, 0, 220});  // its own switch holds far away too
    farOff->receiveShadows = false;
    sky::DrawList list;
    sky::Frustum view = sky::Frustum::fromMatrix(camera->viewProjectionMatrix());
    list.build(view, camera->transform().position(), nullptr, &cover);
    ASSERT_EQ(list.instances.size(), 9u);
    std::map<float, bool> receives;  // by z
    for (const auto& b : list.opaque)
        for (uint32_t i = b.first; i < b.first + b.count; ++i) receives[list.instances[i].model[3].z] = b.receiveShadows;
    const std::map<float, bool> expected = {{10.0f, true},  {20.0f, true},   {200.0f, true}, {400.0f, true},
                                            {150.0f, true}, {600.0f, false}, {300.0f, false}, {12.0f, false},
                                            {220.0f, false}};
    EXPECT_EQ(receives, expected);
    // Shared mesh and material: the receiving boxes (near first), then the far ground with
    // the two switched off; the other material alone.
    EXPECT_EQ(list.opaque.size(), 3u);
    for (const auto& b : list.opaque)
        if (b.receiveShadows && b.material == shared.get()) {
            EXPECT_EQ(b.count, 5u);
            for (uint32_t i = b.first + 1; i < b.first + b.count; ++i)
                EXPECT_LE(glm::length(glm::vec3(list.instances[i - 1].model[3]) - camera->transform().position()),
                          glm::length(glm::vec3(list.instances[i].model[3]) - camera->transform().position()));
        }
    // Without a shadow map nothing is left out.
    list.build(view, camera->transform().position());
    for (const auto& b : list.opaque)
        for (uint32_t i = b.first; i < b.first + b.count; ++i) {
            float z = list.instances[i].model[3].z;
            EXPECT_EQ(b.receiveShadows, z != 12.0f && z != 220.0f);
        }
}

TEST_F(DrawListTest, ShadowListsKeepCastersWhoseShadowReachesTheViewAndJoinMaterials) {
    sky::Frustum view = sky::Frustum::fromMatrix(camera->viewProjectionMatrix());
    glm::mat4 huge(1e-4f);
    huge[3][3] = 1.0f;
    sky::Frustum everywhere = sky::Frustum::fromMatrix(huge);  // the light's box, 10 km wide
    auto casters = [&](glm::vec3 sweep) {
        sky::ShadowReach reach{view, sweep, 0.1f};
        sky::DrawList list;
        list.build(everywhere, camera->transform().position(), &reach);
        return list;
    };
    box({0, 0, 10});
    box({0, 0, 12})->material()->setColor({1, 0, 0, 1});
    box({0, 5, -20});  // behind the camera, up high
    // Sun behind the camera: the high box's shadow falls forward into the view.
    sky::DrawList forward = casters(glm::vec3(0, -20, 60));
    EXPECT_EQ(forward.instances.size(), 3u);
    ASSERT_EQ(forward.opaque.size(), 1u) << "depth needs no material";
    EXPECT_EQ(forward.opaque[0].material, nullptr);
    // Sun ahead: it falls away behind.
    EXPECT_EQ(casters(glm::vec3(0, -20, -60)).instances.size(), 2u);
}

TEST_F(DrawListTest, CachedBoundsFollowTheMesh) {
    auto* r = box({0, 0, 10});
    EXPECT_NEAR(r->bounds().extents().y, 0.5f, 1e-5f);
    r->mesh = sky::PrimitiveType::Plane;  // flat
    EXPECT_NEAR(r->bounds().extents().y, 0.0f, 1e-5f);
    r->transform().setLocalScale({4, 1, 4});
    EXPECT_NEAR(r->bounds().extents().x, 2.0f, 1e-5f);
}
