// The menu: opening the shipped menu scene (the showroom, 55 level buttons, every panel)
// with its first frame, and one frame of the open menu.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/app/GameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/store/KeyValueStore.h"

namespace {
namespace fs = std::filesystem;

// The shipped assets and a scratch store for the length of one benchmark; the previous
// assets folder and build list come back afterwards.
struct ShippedMenu {
    fs::path previous = sky::Resources::assetsDir();
    fs::path data = fs::temp_directory_path() / "skyway-bench-menu";
    std::unique_ptr<sky::KeyValueStore> store;
    ShippedMenu() {
        sky::Log::setEcho(false);
        fs::remove_all(data);
        fs::create_directories(data);
        store = std::make_unique<sky::KeyValueStore>(data / "prefs.db");
        sky::KeyValueStore::setCurrent(store.get());
        sky::Resources::setAssetsDir(SKYWAY_ASSETS_DIR);
        sky::SceneManager::loadBuildList(fs::path(SKYWAY_ASSETS_DIR) / "scenes" / "build.json");
    }
    ~ShippedMenu() {
        sky::KeyValueStore::setCurrent(nullptr);
        store.reset();
        fs::remove_all(data);
        sky::Resources::setAssetsDir(previous);
        if (fs::exists(previous / "scenes" / "build.json")) sky::SceneManager::loadBuildList(previous / "scenes" / "build.json");
    }
};

void BM_OpenMenuScene(benchmark::State& state) {
    ShippedMenu menu;
    sky::GameLoop loop({});
    for (auto _ : state) {
        sky::SceneManager::loadSceneNow(1);
        loop.frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_OpenMenuScene)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MenuFrame(benchmark::State& state) {
    ShippedMenu menu;
    sky::GameLoop loop({});
    sky::SceneManager::loadSceneNow(1);
    for (auto _ : state) loop.frame(1.0f / 60.0f);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
