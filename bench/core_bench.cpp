// Engine core costs: loading a 1,000-object scene, instantiating a 50-object template,
// and one headless frame of an empty scene.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/GameLoop.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

namespace {
using json = nlohmann::json;

// Writes a small asset folder into a temporary directory and points the engine at it: a big scene,
// an empty one, a template and the build list naming both scenes. The benchmarks load scenes by
// their index in that list, 0 for the big one and 1 for the empty one.
struct BenchAssets {
    std::filesystem::path dir;
    BenchAssets() {
        sky::Log::setEcho(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "skyway-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "resources");
        json objects = json::array();
        for (int i = 0; i < 100; ++i) {  // 100 groups of 10 = 1,000 objects
            json group = {{"name", "group " + std::to_string(i)}, {"position", {i, 0, 0}}, {"children", json::array()}};
            // Nine items and the group itself make the ten.
            for (int k = 0; k < 9; ++k)
                group["children"].push_back({{"name", "item " + std::to_string(k)}, {"position", {0, k, 0}},
                                             {"rotation", {0, k * 10, 0}}, {"tag", "Prop"}});
            objects.push_back(group);
        }
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(dir / "scenes" / "big.json") << json{{"objects", objects}}.dump();
        std::ofstream(dir / "scenes" / "empty.json") << json{{"objects", json::array()}}.dump();
        json tree = {{"name", "car"}, {"children", json::array()}};
        // 49 parts and the root make 50 objects.
        for (int i = 0; i < 49; ++i) tree["children"].push_back({{"name", "part " + std::to_string(i)}, {"position", {0, i, 0}}});
        std::ofstream(dir / "resources" / "fifty.json") << json{{"template", tree}}.dump();
        std::ofstream(dir / "scenes" / "build.json")
            << json{{"scenes", {{{"index", 0}, {"name", "Big"}, {"file", "big.json"}},
                                {{"index", 1}, {"name", "Empty"}, {"file", "empty.json"}}}}}.dump();
        sky::Resources::setAssetsDir(dir);
        sky::SceneManager::loadBuildList(dir / "scenes" / "build.json");
    }
    ~BenchAssets() { std::filesystem::remove_all(dir); }
};

// Built on the first call and kept until the program exits, so the benchmarks and their
// repetitions share one set of files.
BenchAssets& assets() {
    static BenchAssets a;
    return a;
}

// After the first iteration each load starts with the big scene already there and the timer
// running, so the cost of replacing it is counted too.
void BM_LoadScene1000Objects(benchmark::State& state) {
    assets();
    sky::GameLoop loop({});
    for (auto _ : state) sky::SceneManager::loadSceneNow(0);
}
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The template is fetched before the timed loop, so the time is that of making copies, not of
// reading the file.
void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
    assets();
    sky::GameLoop loop({});
    sky::SceneManager::loadSceneNow(1);
    auto tpl = sky::Resources::load<sky::Template>("fifty");
    int n = 0;
    for (auto _ : state) {
        sky::GameObject* g = sky::instantiate(*tpl);
        benchmark::DoNotOptimize(g);
        // By the 100th copy 5,000 objects have been added. The reload that clears them runs with
        // the timer stopped.
        if (++n % 100 == 0) {  // keep the scene small: clear every 100 copies
            state.PauseTiming();
            sky::SceneManager::loadSceneNow(1);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The scene is loaded once, ahead of the loop, so an iteration is a single 1/60 s frame.
void BM_HeadlessFrameEmptyScene(benchmark::State& state) {
    assets();
    sky::GameLoop loop({});
    sky::SceneManager::loadSceneNow(1);
    for (auto _ : state) loop.frame(1.0f / 60.0f);
}
BENCHMARK(BM_HeadlessFrameEmptyScene)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace
