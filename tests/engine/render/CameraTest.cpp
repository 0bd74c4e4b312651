/*
 * Exercises the camera from the outside: mapping between world and screen, the order cameras are
 * listed in, the choice of the main one, and a headless render into a texture. Each test starts an
 * EngineFixture first, then fixes a screen size or a target texture, because the expected pixel
 * numbers follow from that size. Cameras come from one helper that places a new object and adds
 * the component to it, so a test states only what differs from a default camera.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "support/TestSupport.h"

namespace {
sky::Camera* makeCamera(const char* name, glm::vec3 pos = {0, 0, 0}) {
    sky::GameObject* g = sky::createGameObject(name);
    g->transform().setPosition(pos);
    return g->addComponent<sky::Camera>();
}
}  // namespace

TEST(Camera, PlusXIsRightPlusYIsUpAlongPlusZ) {
    skytest::EngineFixture engine;
    sky::Screen::setSize(1280, 720);
    sky::Camera* cam = makeCamera("Cam");
    // Straight ahead lands in the middle of 1280x720, so 640 and 360; z is the distance in front
    // of the camera, here 10.
    glm::vec3 centre = cam->worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    EXPECT_GT(cam->worldToScreenPoint({3, 0, 10}).x, 640);   // right of the screen
    EXPECT_GT(cam->worldToScreenPoint({0, 3, 10}).y, 360);   // up (screen points count from the bottom)
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -10}).z, 0);    // behind the camera
    // Turned 90 degrees about Y the camera looks along +X; +Z is then on its left.
    cam->transform().setEulerAngles({0, 90, 0});
    EXPECT_NEAR(cam->worldToScreenPoint({10, 0, 0}).x, 640, 1e-2);
    EXPECT_LT(cam->worldToScreenPoint({10, 0, 3}).x, 640);
}

TEST(Camera, RaysAndPointsRoundTrip) {
    skytest::EngineFixture engine;
    sky::Screen::setSize(800, 600);
    sky::Camera* cam = makeCamera("Cam", {1, 2, 3});
    cam->transform().setEulerAngles({20, 30, 0});
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        glm::vec3 world(4, 1, 12);
        glm::vec3 s = cam->worldToScreenPoint(world);
        // The z kept in s is the depth, which the way back needs to pick one point on the ray.
        glm::vec3 back = cam->screenToWorldPoint(s);
        EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f) << "orthographic " << ortho;
        sky::ViewRay ray = cam->screenPointToRay({s.x, s.y});
        glm::vec3 toWorld = world - ray.origin;
        // Parallel unit vectors have a cross product of length zero, so the point lies on the
        // ray's line. That holds for a ray pointing backwards too, which the dot product rules
        // out.
        EXPECT_NEAR(glm::length(glm::cross(glm::normalize(toWorld), ray.direction)), 0.0f, 1e-4f);
        EXPECT_GT(glm::dot(toWorld, ray.direction), 0.0f);
    }
}

TEST(Camera, OrderByDepthMainByTagAndTargetSize) {
    skytest::EngineFixture engine;
    sky::Screen::setSize(1280, 720);
    sky::Camera* a = makeCamera("A");
    sky::Camera* b = makeCamera("B");
    sky::Camera* c = makeCamera("C");
    // Creation order is a, b, c, so the expected b, a, c can only come from sorting by depth.
    a->depth = 5, b->depth = -1, c->depth = 5;
    auto all = sky::Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], a);  // equal depths keep the order they were enabled in
    EXPECT_EQ(all[2], c);
    EXPECT_EQ(sky::Camera::main(), nullptr);
    c->gameObject().setTag("MainCamera");
    EXPECT_EQ(sky::Camera::main(), c);
    // The tag stays on the object, yet a disabled camera is neither main nor listed.
    c->setEnabled(false);
    EXPECT_EQ(sky::Camera::main(), nullptr);
    EXPECT_EQ(sky::Camera::allCameras().size(), 2u);

    EXPECT_FLOAT_EQ(a->aspect(), 1280.0f / 720.0f);
    a->targetTexture = sky::RenderTexture::create(200, 100);
    EXPECT_EQ(a->pixelWidth(), 200);
    EXPECT_FLOAT_EQ(a->aspect(), 2.0f);
    // The rect is a fraction of the target: half of 200 pixels is 100.
    a->rect = {0, 0, 0.5f, 1};
    EXPECT_EQ(a->pixelWidth(), 100);
}

TEST(Camera, HeadlessRenderIntoATargetRecordsTheClearColour) {
    skytest::EngineFixture engine;
    sky::Camera* cam = makeCamera("Shot");
    cam->clearFlags = sky::CameraClearFlags::SolidColor;
    cam->backgroundColor = {1, 0, 0, 1};
    auto rt = sky::RenderTexture::create(48, 32);
    cam->targetTexture = rt;
    cam->render();
    sky::RgbaImage img = rt->readPixels();
    ASSERT_EQ(img.width, 48);
    ASSERT_EQ(img.height, 32);
    ASSERT_EQ(img.rgba.size(), 48u * 32u * 4u);
    EXPECT_EQ(img.rgba[0], 255);
    EXPECT_EQ(img.rgba[1], 0);
    EXPECT_EQ(img.rgba[img.rgba.size() - 1], 255);
}
