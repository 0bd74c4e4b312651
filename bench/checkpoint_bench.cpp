// Loading a career level with many checkpoint gates: Classic level 1 with its gate list
// replaced by 100, 1,000 or 10,000 gates in a row, timed from reading the file until
// every gate has had its first frame (unloading the level before is not timed). The
// time should grow linearly with the gates (the reported BigO is against N).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/app/GameLoop.h"
#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"

namespace {
using json = nlohmann::json;

// Replaces the children of the object holding the CheckpointManager with `gates` gates.
bool setGates(json& object, int gates) {
    for (json& c : object.value("components", json::array())) {
        if (c.value("type", "") != "CheckpointManager") continue;
        json list = json::array();
        json children = json::array();
        for (int i = 0; i < gates; ++i) {
            long long id = 1000000 + i;
            children.push_back({{"name", "gate " + std::to_string(i)}, {"id", id}, {"active", false},
                                {"position", {0, 0.5, 20.0 + 8.0 * i}}});
            list.push_back({{"ref", id}});
        }
        object["children"] = children;
        for (json& c2 : object["components"])
            if (c2.value("type", "") == "CheckpointManager") c2["fields"]["Checkpoints"] = list;
        return true;
    }
    for (json& child : object.value("children", json::array()))
        if (setGates(child, gates)) return true;
    return false;
}

struct GateLevels {
    std::filesystem::path dir;
    std::unique_ptr<sky::KeyValueStore> store;
    GateLevels() {
        sky::Log::setEcho(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "skyway-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        store = std::make_unique<sky::KeyValueStore>(dir / "prefs.db");
        sky::KeyValueStore::setCurrent(store.get());
        store->setInt("IsFirstTime", 1);
        store->setString("ModeSelected", "Classic");
        store->setInt("LevelSelected", 3);
        sky::Resources::setAssetsDir(SKYWAY_ASSETS_DIR);
        sky::SceneManager::loadBuildList(std::filesystem::path(SKYWAY_ASSETS_DIR) / "scenes" / "build.json");
    }
    std::filesystem::path level(int gates) {
        std::filesystem::path file = dir / ("gates_" + std::to_string(gates) + ".json");
        if (std::filesystem::exists(file)) return file;
        json doc = sky::readContentFile(std::filesystem::path(SKYWAY_ASSETS_DIR) / "scenes" / "levels" / "level_01.json");
        for (json& o : doc["objects"])
            if (setGates(o, gates)) break;
        std::ofstream(file) << doc.dump();
        return file;
    }
    ~GateLevels() {
        sky::KeyValueStore::setCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

GateLevels& levels() {
    static GateLevels l;
    return l;
}

void BM_LevelLoadCheckpointGates(benchmark::State& state) {
    const int gates = (int)state.range(0);
    std::filesystem::path file = levels().level(gates);
    sky::Time::reset();
    sky::LoopOptions options;
    options.headless = true;
    sky::GameLoop loop(options);
    const std::filesystem::path empty = levels().dir / "empty.json";
    std::ofstream(empty) << R"({"objects": []})";
    for (auto _ : state) {
        // The level before goes untimed: only the load is measured.
        state.PauseTiming();
        sky::SceneManager::loadSceneFile(empty, "Empty", -1);
        state.ResumeTiming();
        sky::SceneManager::loadSceneFile(file, "Level 1", 3);
        loop.frame(0.02f);  // the gate list places the gates
        loop.frame(0.02f);  // every gate has its first frame
    }
    state.SetComplexityN(gates);
    state.counters["gates"] = gates;
}
BENCHMARK(BM_LevelLoadCheckpointGates)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
