// Real frames through OpenGL: what known objects look like on screen.
#include <glm/gtc/matrix_transform.hpp>

#include "GlFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyModel.h"

using skytest::GlFixture;
using skytest::Rgb;

namespace {
// Gloss defaults to zero, which keeps highlights out of the colour checks.
std::shared_ptr<sky::Material> colored(const char* shader, sky::Color c, float gloss = 0.0f) {
    auto m = sky::Material::create(shader);
    m->setColor(c);
    m->setFloat("_Glossiness", gloss);
    return m;
}

// Returns the renderer so that a test can move the object later through its transform.
sky::MeshRenderer* place(sky::PrimitiveType type, glm::vec3 pos, glm::vec3 scale, std::shared_ptr<sky::Material> m) {
    sky::GameObject* g = sky::createGameObject(sky::Primitives::name(type));
    g->transform().setPosition(pos);
    g->transform().setLocalScale(scale);
    auto* r = g->addComponent<sky::MeshRenderer>();
    r->mesh = type;
    r->sharedMaterial = std::move(m);
    return r;
}

// Pixel (from the top-left) where a world point appears.
glm::ivec2 onScreen(const sky::Camera& cam, glm::vec3 world, int height) {
    // Screen points count y up from the bottom, while image rows count down from the top: in a
    // 240-high image y 0 is row 239.
    glm::vec3 s = cam.worldToScreenPoint(world);
    return {(int)s.x, height - 1 - (int)s.y};
}

// Whether the segment from p toward the light (against its travel) passes through a box.
bool shadowedByBox(glm::vec3 p, glm::vec3 lightDir, glm::vec3 boxMin, glm::vec3 boxMax) {
    // Follows the ray from p toward the light and keeps the stretch that lies between the box's
    // two faces on each axis. With light travelling along (0, -0.5, 0.87), the point (0, 0, 5) and
    // a box from (-1, 0, -7) to (1, 10, -5), z allows about 11.5 to 13.8 and y allows 0 to 20.
    // These overlap, so the point is in shadow.
    glm::vec3 d = -lightDir;
    float tmin = 0, tmax = 1000;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces cannot cross them and would divide by nearly zero. It
        // misses if p starts outside them, and otherwise this axis sets no limit.
        if (std::abs(d[i]) < 1e-6f) {
            if (p[i] < boxMin[i] || p[i] > boxMax[i]) return false;
            continue;
        }
        // Either face may come first, depending on the sign of d, hence the min and max below.
        float a = (boxMin[i] - p[i]) / d[i], b = (boxMax[i] - p[i]) / d[i];
        tmin = std::max(tmin, std::min(a, b));
        tmax = std::min(tmax, std::max(a, b));
    }
    // An empty stretch means the ray leaves the box on one axis before entering it on another.
    return tmin <= tmax;
}

// Runs its tests once per quality level, which comes in as the parameter. The tests set the level
// and then call build() themselves; camera and light are null until then.
class KnownScene : public GlFixture, public ::testing::WithParamInterface<int> {
protected:
    // Makes a camera on the x = 0 plane, a slanting sun, wide grey ground and a red unit box whose
    // centre at height 0.5 rests it on the ground.
    void build() {
        sky::RenderSettings::setSkybox(sky::RenderSettings::defaultSkybox());
        sky::GameObject* camObj = sky::createGameObject("Main Camera");
        camObj->setTag("MainCamera");
        camera = camObj->addComponent<sky::Camera>();
        camObj->transform().setPosition({0, 3, -10});
        camObj->transform().lookAt({0, 0.5f, 0});
        sky::GameObject* sun = sky::createGameObject("Directional light");
        sun->transform().setEulerAngles({35, 60, 0});
        light = sun->addComponent<sky::Light>();
        light->shadows = sky::LightShadows::Soft;
        place(sky::PrimitiveType::Plane, {0, 0, 0}, {200, 1, 200}, colored("Standard", {0.7f, 0.7f, 0.7f, 1}));
        place(sky::PrimitiveType::Box, {0, 0.5f, 0}, {1, 1, 1}, colored("Standard", {0.85f, 0.1f, 0.1f, 1}));
    }
    sky::Camera* camera = nullptr;
    sky::Light* light = nullptr;
};
}  // namespace

TEST_P(KnownScene, SkyOnTopRedBoxWhereItStandsShadowDarkerThanLitGround) {
    const int quality = GetParam();
    sky::QualitySettings::setQualityLevel(quality);
    build();
    sky::RgbaImage img = frame();
    ASSERT_EQ(img.width, width);

    // Sky: the top row shows the gradient the sky model predicts for that direction.
    sky::ViewRay top = camera->viewportPointToRay({0.5f, 1.0f - 0.5f / height});
    // The ray goes through the middle of the top pixel row, half a pixel below the edge. The
    // model's colour is scaled by 255 to compare with image bytes.
    glm::vec3 expect = sky::SkyModel::evaluate(sky::SkyModel::colorsOf(sky::RenderSettings::skybox().get()), top.direction,
                                               sky::SkyModel::toSun()) * 255.0f;
    Rgb sky = pixel(img, width / 2, 0);
    EXPECT_NEAR(sky.r, expect.r, 4);
    EXPECT_NEAR(sky.g, expect.g, 4);
    EXPECT_NEAR(sky.b, expect.b, 4);
    EXPECT_GT(sky.b, sky.r);

    // The red box where it stands.
    glm::ivec2 boxPx = onScreen(*camera, {0, 0.5f, -0.5f}, height);
    // Aims at the centre of the face turned to the camera, and averages 5 by 5 pixels to even out
    // rounding.
    Rgb box = average(img, boxPx.x, boxPx.y, 2);
    EXPECT_GT(box.r, 120);
    // Ratios to green and blue test the hue without depending on the exact lighting.
    EXPECT_GT(box.r, 3 * box.g);
    EXPECT_GT(box.r, 3 * box.b);

    // A ground point in the box's shadow and its mirror image across the box, in the light.
    glm::vec3 dir = glm::normalize(light->transform().forward());
    // Both points are equally far from the camera, which stands at x = 0, so distance and viewing
    // angle do not explain a difference in brightness.
    glm::vec3 shadowed(1.2f, 0, 0.9f), lit(-1.2f, 0, 0.9f);
    // Proves the geometry first. If the light or box is changed, the test stops here and does not
    // blame the renderer for a badly chosen point.
    ASSERT_TRUE(shadowedByBox(shadowed, dir, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}));
    ASSERT_FALSE(shadowedByBox(lit, dir, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}));
    glm::ivec2 sp = onScreen(*camera, shadowed, height), lp = onScreen(*camera, lit, height);
    int dark = average(img, sp.x, sp.y, 1).brightness(), bright = average(img, lp.x, lp.y, 1).brightness();
    // Brightness is the sum of three channels, so 12 is about four steps in each. With shadows the
    // dark point must lose over 30 percent: against 450 it has to be under 315.
    if (quality == 0) {
        EXPECT_NEAR(dark, bright, 12) << "low quality draws no shadows";
    } else {
        EXPECT_LT(dark, bright * 0.7) << "shadow " << dark << " lit " << bright;
    }
}
// The sky is drawn by one of two programs, with the sun's sums or, when its glow cannot
// reach the view, without, and only the dome's triangles the view can see: every pixel,
// corners and the zenith included, must give the sky model's colour, sun or no sun.
TEST_P(KnownScene, SkyMatchesTheModelInEveryDirectionAndTheSunShowsWhereTheCameraLooksAtIt) {
    sky::QualitySettings::setQualityLevel(GetParam());
    build();
    // Taken after build(), so that the scene's sun exists when the model is asked for its
    // direction.
    const glm::vec3 toSun = sky::SkyModel::toSun();
    const sky::SkyColors colors = sky::SkyModel::colorsOf(sky::RenderSettings::skybox().get());
    struct View {
        const char* name;
        glm::vec3 target;
    };
    // The second view turns the sun's direction around horizontally but keeps it above the
    // horizon. The slight tilt in the third avoids an exactly vertical look, for which a look-at
    // has no unique sideways axis.
    for (const View& v : {View{"at the sun", toSun}, View{"away", glm::vec3(-toSun.x, std::abs(toSun.y), -toSun.z)},
                          View{"straight up", glm::vec3(0.01f, 1, 0)}}) {
        SCOPED_TRACE(v.name);
        // The target is added to the camera's own position, so it acts as a pure direction.
        camera->transform().setPosition({0, 50, 0});
        camera->transform().lookAt(glm::vec3(0, 50, 0) + v.target);
        sky::RgbaImage img = frame();
        // The points lie at mid-height or above, where a camera looking upward sees sky and not
        // the ground. The second is about six pixels beside the centre, close to the sun's disc in
        // the first view.
        for (glm::vec2 at : {glm::vec2(0.5f, 0.5f), glm::vec2(0.52f, 0.5f), glm::vec2(0.8f, 0.7f), glm::vec2(0.01f, 0.99f),
                             glm::vec2(0.99f, 0.99f), glm::vec2(0.01f, 0.6f), glm::vec2(0.99f, 0.6f)}) {
            sky::ViewRay ray = camera->viewportPointToRay(at);
            // Clamped to one because an image byte cannot hold more than 255, however bright the
            // model's sun is.
            glm::vec3 expect = glm::min(sky::SkyModel::evaluate(colors, ray.direction, toSun), glm::vec3(1)) * 255.0f;
            // Viewport y runs upward, so it is flipped: 0.99 falls in row 2 of 240. The min keeps
            // a point on the far edge inside the image.
            Rgb got = pixel(img, std::min((int)(at.x * width), width - 1), std::min((int)((1 - at.y) * height), height - 1));
            EXPECT_NEAR(got.r, expect.r, 6) << at.x << "," << at.y;
            EXPECT_NEAR(got.g, expect.g, 6) << at.x << "," << at.y;
            EXPECT_NEAR(got.b, expect.b, 6) << at.x << "," << at.y;
        }
        // This corner is the sample at (0.8, 0.7) above, with y already turned to count from the
        // top.
        Rgb centre = pixel(img, width / 2, height / 2), corner = pixel(img, (int)(0.8f * width), (int)(0.3f * height));
        // Exact comparison works because the first view holds a copy of toSun.
        if (v.target == toSun) {
            EXPECT_GT(centre.brightness(), corner.brightness() + 40) << "the disc";
        }
    }
}

// GoogleTest needs distinct names within a suite, so a third level would need its own name here:
// as written it would also be called Low.
INSTANTIATE_TEST_SUITE_P(Quality, KnownScene, ::testing::Values(2, 0),
                         [](const auto& info) { return info.param == 2 ? "High" : "Low"; });

// Repeats the layout of KnownScene at high quality, with the light's shadows turned off, so the
// point that is dark there must now match its mirror image.
TEST_F(GlFixture, LightWithoutShadowsCastsNone) {
    sky::QualitySettings::setQualityLevel(2);
    sky::GameObject* camObj = sky::createGameObject("Cam");
    auto* cam = camObj->addComponent<sky::Camera>();
    camObj->transform().setPosition({0, 3, -10});
    camObj->transform().lookAt({0, 0.5f, 0});
    sky::GameObject* sun = sky::createGameObject("Sun");
    sun->transform().setEulerAngles({35, 60, 0});
    auto* light = sun->addComponent<sky::Light>();
    light->shadows = sky::LightShadows::None;
    place(sky::PrimitiveType::Plane, {0, 0, 0}, {200, 1, 200}, colored("Standard", {0.7f, 0.7f, 0.7f, 1}));
    place(sky::PrimitiveType::Box, {0, 0.5f, 0}, {1, 1, 1}, colored("Standard", {0.85f, 0.1f, 0.1f, 1}));
    sky::RgbaImage img = frame();
    glm::ivec2 sp = onScreen(*cam, {1.2f, 0, 0.9f}, height), lp = onScreen(*cam, {-1.2f, 0, 0.9f}, height);
    EXPECT_NEAR(average(img, sp.x, sp.y, 1).brightness(), average(img, lp.x, lp.y, 1).brightness(), 12);
    // The count shows that no shadow work was done, which equal pixels alone would not prove.
    EXPECT_EQ(renderer().stats().shadowCasters, 0);
}

TEST_F(GlFixture, ReflectionsShowTheCubeMapOnlyAtHighQuality) {
    // With no skybox and a black background, the cube map is the one green thing in the scene.
    sky::RenderSettings::setSkybox(nullptr);
    sky::RenderSettings::setDefaultReflectionMode(sky::ReflectionMode::Custom);
    sky::RenderSettings::setCustomReflection(
        sky::CubeMap::gradient(8, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, 1.0f));  // all green
    sky::GameObject* camObj = sky::createGameObject("Cam");
    auto* cam = camObj->addComponent<sky::Camera>();
    cam->clearFlags = sky::CameraClearFlags::SolidColor;
    cam->backgroundColor = sky::Color::black();
    camObj->transform().setPosition({0, 0, -4});
    // White, metallic and fully smooth, so the surface has no hue of its own: green well above red
    // must come from the reflection.
    auto chrome = colored("Standard", {1, 1, 1, 1}, 1.0f);
    chrome->setFloat("_Metallic", 1.0f);
    place(sky::PrimitiveType::Sphere, {0, 0, 0}, {2, 2, 2}, chrome);
    // The point of the sphere nearest the camera, which mirrors the view straight back.
    glm::ivec2 c = onScreen(*cam, {0, 0, -1}, height);
    // The same scene is drawn at both levels, so quality is the one thing that changes between the
    // frames.
    for (int quality : {2, 0}) {
        sky::QualitySettings::setQualityLevel(quality);
        Rgb p = average(frame(), c.x, c.y, 2);
        if (quality == 2) EXPECT_GT(p.g, p.r + 100) << "reflection missing at high quality";
        else EXPECT_LT(p.g, p.r + 20) << "reflection drawn at low quality";
    }
    // Back to high quality, or the next check would pass merely because low quality draws no
    // reflections.
    sky::QualitySettings::setQualityLevel(2);
    sky::RenderSettings::setCustomReflection(nullptr);  // custom with no cube: no reflections
    Rgb p = average(frame(), c.x, c.y, 2);
    EXPECT_LT(p.g, p.r + 20);
}

// Puts green to the upper right and blue to the lower left, so a picture mirrored on either axis,
// or turned around, fails. The unlit shader needs no light in the scene.
TEST_F(GlFixture, PlusXAppearsOnTheRightWhereTheCameraMathPutsIt) {
    sky::GameObject* camObj = sky::createGameObject("Cam");
    auto* cam = camObj->addComponent<sky::Camera>();
    cam->clearFlags = sky::CameraClearFlags::SolidColor;
    cam->backgroundColor = sky::Color::black();
    place(sky::PrimitiveType::Box, {3, 1, 10}, {1, 1, 1}, colored("Unlit", {0, 1, 0, 1}));
    place(sky::PrimitiveType::Box, {-3, -1, 10}, {1, 1, 1}, colored("Unlit", {0, 0, 1, 1}));
    sky::RgbaImage img = frame();
    // The boxes are one unit deep around z = 10, so 9.5 is the middle of their near faces.
    glm::ivec2 g = onScreen(*cam, {3, 1, 9.5f}, height), b = onScreen(*cam, {-3, -1, 9.5f}, height);
    EXPECT_GT(g.x, width / 2);
    // Above the middle means a smaller row number, since rows count from the top.
    EXPECT_LT(g.y, height / 2);
    Rgb green = pixel(img, g.x, g.y), blue = pixel(img, b.x, b.y);
    EXPECT_GT(green.g, 200);
    EXPECT_LT(green.b, 50);
    EXPECT_GT(blue.b, 200);
    EXPECT_LT(blue.g, 50);
}

TEST_F(GlFixture, FogTakesFarThingsToTheFogColour) {
    sky::GameObject* camObj = sky::createGameObject("Cam");
    auto* cam = camObj->addComponent<sky::Camera>();
    cam->clearFlags = sky::CameraClearFlags::SolidColor;
    cam->backgroundColor = sky::Color::black();
    // Reaches well past the box at 200, so the far plane cannot remove it.
    cam->farClipPlane = 1000;
    place(sky::PrimitiveType::Box, {0, 0, 200}, {40, 40, 1}, colored("Unlit", {1, 0, 0, 1}));
    glm::ivec2 c = onScreen(*cam, {0, 0, 199}, height);
    // A frame without fog first, to show that the box is in view and red.
    EXPECT_GT(pixel(frame(), c.x, c.y).r, 240);
    sky::RenderSettings::setFog(true);
    sky::RenderSettings::setFogMode(sky::FogMode::Linear);
    sky::RenderSettings::setFogColor({0, 0, 1, 1});
    // The box's near face is at 199.5, beyond the end distance. The linear factor (150 - 199.5) /
    // (150 - 10) is below zero, which means full fog, so pure blue is expected. TearDown() resets
    // these settings.
    sky::RenderSettings::setFogStartDistance(10);
    sky::RenderSettings::setFogEndDistance(150);
    Rgb p = pixel(frame(), c.x, c.y);
    EXPECT_LT(p.r, 10);
    EXPECT_GT(p.b, 240);
}

// What the camera cannot see costs no draw: a box behind it or far to the side is left
// out of the main pass, and comes back once it moves into view.
TEST_F(GlFixture, WhatTheCameraCannotSeeIsNotDrawn) {
    // The counts below cover this scene's three objects: one drawn and two culled at first, then
    // two drawn and one culled.
    sky::GameObject* camObj = sky::createGameObject("Cam");
    camObj->addComponent<sky::Camera>()->clearFlags = sky::CameraClearFlags::SolidColor;
    place(sky::PrimitiveType::Box, {0, 0, 10}, {1, 1, 1}, colored("Unlit", {1, 0, 0, 1}));
    auto* behind = place(sky::PrimitiveType::Box, {0, 0, -10}, {1, 1, 1}, colored("Unlit", {0, 1, 0, 1}));
    place(sky::PrimitiveType::Sphere, {400, 0, 10}, {1, 1, 1}, colored("Unlit", {0, 0, 1, 1}));
    sky::RgbaImage img = frame();
    EXPECT_GT(pixel(img, width / 2, height / 2).r, 240);
    // The statistics are read after frame() and describe the frame just drawn.
    EXPECT_EQ(renderer().stats().instances, 1);
    EXPECT_EQ(renderer().stats().batches, 1);
    EXPECT_EQ(renderer().stats().culled, 2);

    // Now nearer than the red box and in line with it, so the centre turns green. The hidden red
    // box still counts as drawn: culling goes by the view volume, not by what covers what.
    behind->transform().setPosition({0, 0, 5});
    img = frame();
    EXPECT_GT(pixel(img, width / 2, height / 2).g, 240);
    EXPECT_EQ(renderer().stats().instances, 2);
    EXPECT_EQ(renderer().stats().culled, 1);
}

// Shadows are culled against the light's view, not the camera's: a tower behind the
// camera still throws its shadow onto the ground in front of it.
TEST_F(GlFixture, ACasterBehindTheCameraStillShadowsWhatItSees) {
    // Shadows need the high level; level 0 draws none.
    sky::QualitySettings::setQualityLevel(2);
    sky::GameObject* camObj = sky::createGameObject("Cam");
    auto* cam = camObj->addComponent<sky::Camera>();
    // Looks forward and down from above the origin, with the tower five to seven units behind it.
    camObj->transform().setPosition({0, 2, 0});
    camObj->transform().setEulerAngles({20, 0, 0});
    sky::GameObject* sun = sky::createGameObject("Sun");
    sun->transform().setEulerAngles({30, 0, 0});
    auto* light = sun->addComponent<sky::Light>();
    light->shadows = sky::LightShadows::Hard;
    place(sky::PrimitiveType::Plane, {0, 0, 0}, {200, 1, 200}, colored("Standard", {0.7f, 0.7f, 0.7f, 1}));
    place(sky::PrimitiveType::Box, {0, 5, -6}, {2, 10, 2}, colored("Standard", {0.85f, 0.1f, 0.1f, 1}));
    // The tower's bounds, from its centre and scale: y is 5 plus or minus 5, z is -6 plus or minus
    // 1. Change them together with place() above.
    glm::vec3 boxMin(-1, 0, -7), boxMax(1, 10, -5);
    sky::Frustum view = sky::Frustum::fromMatrix(cam->viewProjectionMatrix());
    // Makes sure the tower is really outside the view, or the test would prove nothing about
    // culling.
    ASSERT_FALSE(view.intersects({boxMin, boxMax}));

    glm::vec3 dir = glm::normalize(light->transform().forward());
    // The light comes from behind at 30 degrees. From z = 5 back to the tower's face at z = -5 the
    // ray climbs about 5.8, under the top at 10, so it hits. At x = 4 it passes beside the tower,
    // which reaches just to x = 1.
    glm::vec3 shadowed(0, 0, 5), lit(4, 0, 5);
    ASSERT_TRUE(shadowedByBox(shadowed, dir, boxMin, boxMax));
    ASSERT_FALSE(shadowedByBox(lit, dir, boxMin, boxMax));
    sky::RgbaImage img = frame();
    glm::ivec2 sp = onScreen(*cam, shadowed, height), lp = onScreen(*cam, lit, height);
    int dark = average(img, sp.x, sp.y, 1).brightness(), bright = average(img, lp.x, lp.y, 1).brightness();
    EXPECT_LT(dark, bright * 0.7) << "shadow " << dark << " lit " << bright;
    EXPECT_EQ(renderer().stats().instances, 1);  // the ground only
    // Ground and tower both count as casters, although the tower is missing from the main pass.
    EXPECT_EQ(renderer().stats().shadowCasters, 2);
}
