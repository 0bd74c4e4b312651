// Render targets, texture placement, the radial blur, particles and the overlay, on real frames.
#include <imgui.h>

#include "GlFixture.h"
#include "engine/app/GameLoop.h"
#include "engine/app/WindowedRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Inspector.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RadialBlur.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "support/TestSupport.h"

using skytest::GlFixture;
using skytest::Rgb;

namespace {
// Stands 5 units back on -Z, so quads at z = 0 are in view. Clearing to solid black means a lit
// pixel can only come from what the test itself drew.
sky::Camera* blackCamera(glm::vec3 pos = {0, 0, -5}) {
    sky::GameObject* g = sky::createGameObject("Cam");
    g->transform().setPosition(pos);
    auto* cam = g->addComponent<sky::Camera>();
    cam->clearFlags = sky::CameraClearFlags::SolidColor;
    cam->backgroundColor = sky::Color::black();
    return cam;
}

// size is the edge length in world units: a quad of size 1 at x = 1.5 ends at x = 2.0, and the
// probes in the tests below count on that.
sky::MeshRenderer* quadFacingCamera(glm::vec3 pos, float size, std::shared_ptr<sky::Material> m) {
    sky::GameObject* g = sky::createGameObject("Quad");
    g->transform().setPosition(pos);
    g->transform().setEulerAngles({-90, 0, 0});  // the plane's +Y turned toward -Z, its +Z up
    g->transform().setLocalScale({size, 1, size});
    auto* r = g->addComponent<sky::MeshRenderer>();
    r->mesh = sky::PrimitiveType::Plane;
    r->sharedMaterial = std::move(m);
    return r;
}

// Splits by column when there is more than one, otherwise by row, so 2x1 gives a left and b right,
// and 1x2 gives a on top and b below. Row 0 of the image is its top.
std::shared_ptr<sky::Texture> twoColours(int w, int h, const uint8_t a[3], const uint8_t b[3]) {
    sky::RgbaImage img;
    img.width = w, img.height = h;
    img.rgba.resize((size_t)w * h * 4);
    for (int i = 0; i < w * h; ++i) {
        bool first = w > 1 ? (i % w) < w / 2 : (i / w) < h / 2;  // left half, or top half
        const uint8_t* c = first ? a : b;
        for (int k = 0; k < 3; ++k) img.rgba[i * 4 + k] = c[k];
        img.rgba[i * 4 + 3] = 255;
    }
    auto t = sky::Texture::fromImage(std::move(img));
    // Point keeps the two texels from blending, so a probe reads one pure colour or the other.
    // Repeat matters once an offset or scale takes the coordinate past 1.
    t->filterMode = sky::FilterMode::Point;
    t->wrapMode = sky::WrapMode::Repeat;
    return t;
}

const uint8_t kRed[3] = {255, 0, 0}, kGreen[3] = {0, 255, 0};
}  // namespace

TEST_F(GlFixture, TargetReadsBackTopRowFirstAndSavesAsPng) {
    sky::Camera* cam = blackCamera();
    cam->backgroundColor = {0, 0, 1, 1};
    auto rt = sky::RenderTexture::create(64, 48);
    cam->targetTexture = rt;
    auto red = sky::Material::create("Unlit");
    red->setColor({1, 0, 0, 1});
    quadFacingCamera({0, 1.2f, 0}, 1.0f, red);  // in the upper part of the view
    frame();
    sky::RgbaImage img = rt->readPixels();
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 48);
    // Asked while the target is still attached, so the point is in the target's 64x48 pixels.
    // Screen points count up from the bottom and image rows down from the top, hence 47 - y: a
    // point at y = 40 is in row 7.
    glm::vec3 s = cam->worldToScreenPoint({0, 1.2f, 0});
    Rgb atQuad = pixel(img, (int)s.x, 47 - (int)s.y);
    EXPECT_GT(atQuad.r, 200);
    EXPECT_LT(s.y, 47);
    EXPECT_GT(s.y, 24);  // upper half in screen points (from the bottom)...
    EXPECT_GT(pixel(img, 32, 47).b, 200);  // ...and the bottom rows are background

    skytest::TempDir dir;
    ASSERT_TRUE(sky::savePng(img, dir.path() / "target.png"));
    sky::RgbaImage back = sky::loadImage(dir.path() / "target.png");
    // PNG loses nothing, so the file must give back every byte, alpha included.
    EXPECT_EQ(back.rgba, img.rgba);
}

TEST_F(GlFixture, CameraRenderFillsALargeTargetMidFrame) {
    // The screenshot path: point a camera at a target bigger than the window and render now.
    sky::Camera* cam = blackCamera();
    auto red = sky::Material::create("Unlit");
    red->setColor({1, 0, 0, 1});
    quadFacingCamera({0, 0, 0}, 2.0f, red);
    // An ordinary frame goes first, without the target. The target is attached only around
    // render(), so that one call has to fill all of it.
    frame();
    auto rt = sky::RenderTexture::create(1280, 960);
    cam->targetTexture = rt;
    cam->render();
    cam->targetTexture = nullptr;
    // Read before release(), which gives the GL texture up; asking for the handle afterwards has
    // to make a new one.
    sky::RgbaImage img = rt->readPixels();
    ASSERT_EQ(img.width, 1280);
    // The middle of 1280x960 falls on the quad and the corner at (5, 5) on the background, so a
    // picture drawn only at window size would not pass.
    EXPECT_GT(pixel(img, 640, 480).r, 200);
    EXPECT_LT(pixel(img, 5, 5).r, 20);
    rt->release();
    EXPECT_EQ(rt->nativeHandle() != 0, true);  // comes back on demand
}

TEST_F(GlFixture, TexturesKeepTheirUpAndMoveWithTheOffset) {
    sky::Camera* cam = blackCamera();
    auto mat = sky::Material::create("Unlit");
    mat->setMainTexture(twoColours(1, 2, kRed, kGreen));  // top row red, bottom green
    quadFacingCamera({0, 0, 0}, 2.0f, mat);
    sky::RgbaImage img = frame();
    // The quad spans -1 to 1, so y = 0.5 and y = -0.5 are the middles of its two halves, as far as
    // possible from the seam between the colours.
    glm::vec3 up = cam->worldToScreenPoint({0, 0.5f, 0}), down = cam->worldToScreenPoint({0, -0.5f, 0});
    EXPECT_GT(pixel(img, (int)up.x, height - 1 - (int)up.y).r, 200) << "top of the picture belongs on top";
    EXPECT_GT(pixel(img, (int)down.x, height - 1 - (int)down.y).g, 200);

    mat->setMainTexture(twoColours(2, 1, kRed, kGreen));  // left red, right green
    glm::vec3 left = cam->worldToScreenPoint({-0.5f, 0, 0});
    EXPECT_GT(pixel(frame(), (int)left.x, height - 1 - (int)left.y).r, 200);
    // The probe at x = -0.5 sits at u = 0.25, in the red half. Adding 0.5 makes it 0.75, in the
    // green half.
    mat->setMainTextureOffset({0.5f, 0});  // half a texture over: the colours swap
    EXPECT_GT(pixel(frame(), (int)left.x, height - 1 - (int)left.y).g, 200);
    mat->setMainTextureOffset({0, 0});
    mat->setMainTextureScale({2, 1});  // twice across: left quarter red, next quarter green
    // x = -0.25 is u = 0.375, which is red at scale 1. Doubled it becomes 0.75, which is green, so
    // only a working scale passes. The offset had to go back to 0 first.
    glm::vec3 q = cam->worldToScreenPoint({-0.25f, 0, 0});
    EXPECT_GT(pixel(frame(), (int)q.x, height - 1 - (int)q.y).g, 200);

    // Water reads its texture at two moving offsets; moved half a texture both, it swaps too.
    mat->setMainTextureScale({1, 1});
    mat->setShader("Water");
    mat->setColor({1, 1, 1, 1});
    mat->setVector("_WaveOffset", {0, 0, 0, 0});
    Rgb still = pixel(frame(), (int)left.x, height - 1 - (int)left.y);
    mat->setVector("_WaveOffset", {0.5f, 0, 0.5f, 0});
    Rgb moved = pixel(frame(), (int)left.x, height - 1 - (int)left.y);
    EXPECT_GT(still.r, still.g + 50);  // lit by ambient light only: dimmer than unlit
    EXPECT_GT(moved.g, moved.r + 50);
}

TEST_F(GlFixture, RadialBlurSmearsEdgesOnlyWhenItHasIntensity) {
    sky::Camera* cam = blackCamera();
    auto white = sky::Material::create("Unlit");
    // Off to the right on purpose: the quad covers x from 1 to 2, so smearing along lines from the
    // centre pushes its white out past the edge at x = 2.
    quadFacingCamera({1.5f, 0, 0}, 1.0f, white);
    sky::RgbaImage sharp = frame();
    auto* blur = cam->gameObject().addComponent<sky::RadialBlur>();
    blur->intensity = 0;
    // Byte for byte: a blur with no intensity may not change even the rounding of a pixel.
    EXPECT_EQ(frame().rgba, sharp.rgba);
    blur->intensity = 0.12f;
    sky::RgbaImage smeared = frame();
    // Just outside the quad's outer edge (away from the centre) black turns grey.
    glm::vec3 edge = cam->worldToScreenPoint({2.0f, 0, 0});
    // The row through the middle of the picture, where lines from the centre run level, and three
    // pixels beyond the edge, so the sharp frame is black there.
    int x = (int)edge.x + 3, y = height / 2;
    EXPECT_LT(pixel(sharp, x, y).brightness(), 10);
    EXPECT_GT(pixel(smeared, x, y).brightness(), 60);
    // On the far side of the centre from the quad nothing may arrive, so this pixel stays exactly
    // 0.
    EXPECT_EQ(pixel(smeared, 5, y).brightness(), 0);
}

TEST_F(GlFixture, ParticlesShowInTheirStartColourAndGoWhenCleared) {
    sky::Camera* cam = blackCamera();
    sky::GameObject* fx = sky::createGameObject("Sparks");
    // Inactive while the settings below are written, so that the system comes alive with all of
    // them in place, the burst included.
    fx->setActive(false);
    auto* ps = fx->addComponent<sky::ParticleSystem>();
    // A point shape with no speed holds the particles at the origin, where the probe looks. Ten
    // seconds of life and no fading keep them there in full colour for the few frames drawn.
    ps->shape = sky::ParticleShape::Point;
    ps->startSpeed = 0;
    ps->startSize = 1.0f;
    ps->startLifetime = 10;
    ps->fadeOut = false;
    ps->startColor = {0, 1, 0, 1};
    // No steady emission, just a burst of three, so nothing trickles in to refill the picture
    // after the clear.
    ps->emissionRate = 0;
    ps->burstCount = 3;
    fx->setActive(true);
    for (int i = 0; i < 3; ++i) frame();
    glm::vec3 c = cam->worldToScreenPoint({0, 0, 0});
    Rgb p = pixel(frame(), (int)c.x, height - 1 - (int)c.y);
    EXPECT_GT(p.g, 150);
    EXPECT_LT(p.r, 30);
    EXPECT_GT(renderer().stats().particles, 0);
    // true also removes the living particles. Their ten seconds are far from over, so without it
    // they would still show in the next frame.
    ps->stop(true);
    EXPECT_LT(pixel(frame(), (int)c.x, height - 1 - (int)c.y).brightness(), 5);
}

TEST_F(GlFixture, OverlayDrawsOverTheSceneAndTheInspectorOpens) {
    blackCamera();
    int seenW = 0, seenH = 0;
    // The callback writes to locals of this test, so it has to be removed before they go out of
    // scope.
    int id = sky::Overlay::add(10, [&](ImDrawList& list, int w, int h) {
        seenW = w, seenH = h;
        list.AddRectFilled(ImVec2(0, 0), ImVec2(40, 30), IM_COL32(255, 0, 255, 255));
    });
    // Open for one frame together with the overlay. Its own pixels are not checked, only that the
    // frame still comes out with the overlay in it.
    sky::Inspector::setVisible(true);
    sky::RgbaImage img = frame();
    sky::Inspector::setVisible(false);
    sky::Overlay::remove(id);
    EXPECT_EQ(seenW, width);
    EXPECT_EQ(seenH, height);
    Rgb p = pixel(img, 5, 5);
    EXPECT_GT(p.r, 200);
    EXPECT_GT(p.b, 200);
    EXPECT_LT(p.g, 30);
}

TEST(WindowedRunner, ScreenshotOfTheLastFrame) {
    sky::Log::setEcho(false);
    skytest::TempDir dir;
    sky::Resources::setAssetsDir(SKYWAY_ASSETS_DIR);
    sky::SceneManager::loadBuildList(std::filesystem::path(SKYWAY_ASSETS_DIR) / "scenes" / "build.json");
    sky::LoopOptions opts;
    opts.headless = false;
    {
        // One loop serves both runs and ends with this block, before the picture is examined.
        sky::GameLoop loop(opts);
        sky::SceneManager::loadSceneFile(std::filesystem::path(SKYWAY_ASSETS_DIR) / "scenes" / "render_test.json", "render_test");
        sky::WindowOptions w;
        w.width = 400, w.height = 300, w.frames = 3;
        w.screenshot = (dir.path() / "shot.png").string();
        ASSERT_EQ(sky::runWindowed(w, loop), 0);
        // A folder that does not exist makes the write fail, which must come back as exit code 1
        // and a message. Stderr is captured around this run alone.
        w.screenshot = (dir.path() / "no such folder" / "shot.png").string();
        testing::internal::CaptureStderr();
        EXPECT_EQ(sky::runWindowed(w, loop), 1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write the screenshot"), std::string::npos);
    }
    sky::RgbaImage shot = sky::loadImage(dir.path() / "shot.png");
    ASSERT_EQ(shot.width, 400);
    ASSERT_EQ(shot.height, 300);
    Rgb sky = GlFixture::pixel(shot, 200, 2);
    // Blue is measured against red rather than a fixed value, so the sky's exact shade may change
    // without breaking the test.
    EXPECT_GT(sky.b, sky.r + 40);  // a blue sky on top
}
