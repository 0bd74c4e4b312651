/*
 * Sets up and tears down the world that scene benchmarks run in, and measures processor time and
 * medians for their reports. The base constructor fills the store and the build list before it
 * makes the game loop. The windowed variant then stores its level and quality and attaches a
 * window to the loop's renderer. Teardown frees the loop before the store.
 */
#include "BenchWorld.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/app/GameLoop.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/KeyValueStore.h"

namespace bench {

BenchWorld::BenchWorld(bool headless) {
    sky::Log::setEcho(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "skyway-bench-XXXXXX").string();
    // mkdtemp overwrites the six X's in tmpl's own buffer, so after a success tmpl itself names
    // the new folder.
    data = mkdtemp(tmpl.data()) ? std::filesystem::path(tmpl) : std::filesystem::temp_directory_path() / "skyway-bench";
    std::filesystem::create_directories(data);
    store = std::make_unique<sky::KeyValueStore>(data / "prefs.db");
    sky::KeyValueStore::setCurrent(store.get());
    store->setInt("IsFirstTime", 1);
    sky::Resources::setAssetsDir(SKYWAY_ASSETS_DIR);
    sky::SceneManager::loadBuildList(std::filesystem::path(SKYWAY_ASSETS_DIR) / "scenes" / "build.json");
    sky::Time::reset();
    sky::LoopOptions options;
    options.headless = headless;
    loop = std::make_unique<sky::GameLoop>(options);
}

BenchWorld::~BenchWorld() {
    loop.reset();
    // Unset before the store is freed, so the current pointer never refers to a dead store.
    sky::KeyValueStore::setCurrent(nullptr);
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

WindowedCareer::WindowedCareer(int quality) : BenchWorld(false) {
    store->setString("ModeSelected", "Classic");
    store->setInt("LevelSelected", 3);
    store->setInt("Quality", quality);
    store->setInt("ShadowToggle", quality == 2 ? 1 : 0);
    sky::WindowConfig cfg;
    cfg.width = 1280;
    cfg.height = 720;
    cfg.vsync = false;
    window = sky::Window::open(cfg, nullptr, &error);
    sky::RenderSystem* rs = loop->system<sky::RenderSystem>();
    if (window && rs && rs->attachWindow(window->sdl(), window->glContext(), &error)) renderer = rs;
}

WindowedCareer::~WindowedCareer() {
    if (renderer) renderer->detachWindow();
    // Members are destroyed after this body, so without this reset the window would go before the
    // base class frees the loop.
    loop.reset();
}

double median(std::vector<double> v) {
    // v is a copy, so the caller's order is kept. An even count gives the upper middle: four
    // values give index 2.
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace bench
