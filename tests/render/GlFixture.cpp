/*
 * Sets up and takes down a rendering test: SetUp() resets the engine's global state, creates the
 * game loop, opens a hidden window and attaches the renderer to it. Tests then call frame() and
 * sample the image with pixel() or average(). TearDown() undoes this in an order that matters,
 * because the renderer belongs to the loop and draws through the window's context.
 */
#include "GlFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace {
// The leak check runs at exit, after SDL and the GL loader have unloaded D-Bus and the
// Mesa driver, when it can no longer name them for cmake/lsan.supp. Kept loaded, they
// are named and suppressed, and the check stays on for everything of ours.
int keepLoaded(dl_phdr_info* info, size_t, void*) {
    // The loader may report an empty name, as it does for the main program; that matches none of
    // the patterns.
    const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
    // Matched by substring, since the path and version around the name vary. RTLD_NOLOAD touches
    // just what is already loaded, and RTLD_NODELETE pins it there.
    for (std::string_view system : {"libdbus-1.so", "_dri.so", "libgallium", "libGLX_mesa.so", "libglapi.so"})
        if (name.find(system) != std::string_view::npos) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    // Zero tells dl_iterate_phdr to go on to the next library.
    return 0;
}
void keepSystemLibrariesLoaded() { dl_iterate_phdr(keepLoaded, nullptr); }
// The initializer runs before the tests start, so D-Bus is pinned before SDL can load and unload
// it.
const bool kDbusKept = [] { return dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NODELETE) != nullptr; }();
}  // namespace
#else
namespace {
void keepSystemLibrariesLoaded() {}
}  // namespace
#endif

namespace skytest {

// These settings are static and would otherwise carry over from the previous test in the same
// process.
void GlFixture::SetUp() {
    sky::Log::setEcho(false);
    sky::Log::clear();
    sky::Time::reset();
    sky::Resources::setAssetsDir(SKYWAY_ASSETS_DIR);
    sky::SceneManager::loadBuildList(std::filesystem::path(SKYWAY_ASSETS_DIR) / "scenes" / "build.json");
    sky::QualitySettings::setQualityLevel(2);
    sky::RenderSettings::resetToDefaults();
    sky::LoopOptions opts;
    opts.headless = false;
    loop_ = std::make_unique<sky::GameLoop>(opts);
    renderer_ = loop_->system<sky::RenderSystem>();
    ASSERT_NE(renderer_, nullptr);
    sky::WindowConfig cfg;
    cfg.width = width;
    cfg.height = height;
    cfg.hidden = true;
    cfg.vsync = false;
    std::string error;
    window_ = sky::Window::open(cfg, nullptr, &error);
    ASSERT_TRUE(window_) << error;
    ASSERT_TRUE(renderer_->attachWindow(window_->sdl(), window_->glContext(), &error)) << error;
    // Has to follow the window and renderer setup, as the driver libraries are loaded by then.
    keepSystemLibrariesLoaded();
}

void GlFixture::TearDown() {
    // The renderer lets go while loop, window and context still exist. The null check covers a
    // SetUp() that stopped early, since GoogleTest still calls TearDown() then.
    if (renderer_) renderer_->detachWindow();
    loop_.reset();
    window_.reset();
    sky::RenderSettings::resetToDefaults();
}

sky::RgbaImage GlFixture::frame() {
    // The request comes before the frame that is to be captured.
    renderer_->requestCapture();
    loop_->frame(1.0f / 60.0f);
    return renderer_->takeCapture();
}

Rgb GlFixture::pixel(const sky::RgbaImage& img, int x, int y) {
    // Rows are packed, four bytes to a pixel: in a 320-wide image (2, 1) starts at byte 1288. x
    // and y must lie inside the image.
    const uint8_t* p = &img.rgba[((size_t)y * img.width + x) * 4];
    return {p[0], p[1], p[2]};
}

Rgb GlFixture::average(const sky::RgbaImage& img, int x, int y, int r) {
    // The square is clipped at the edges: radius 2 averages 25 pixels inside the image and 9 in a
    // corner. Some part of it must overlap the image, or n stays zero and the division fails.
    long sr = 0, sg = 0, sb = 0, n = 0;
    for (int yy = std::max(0, y - r); yy <= std::min(img.height - 1, y + r); ++yy)
        for (int xx = std::max(0, x - r); xx <= std::min(img.width - 1, x + r); ++xx) {
            Rgb p = pixel(img, xx, yy);
            sr += p.r, sg += p.g, sb += p.b, ++n;
        }
    return {(int)(sr / n), (int)(sg / n), (int)(sb / n)};
}

}  // namespace skytest
