// Career levels: loading each level scene headless (parse, build, awake; then the first
// frame, which spawns the car and places the gates), and up to 60 simulated seconds of a
// level driven by the autopilot, reported as a multiple of real time. Loading any level must
// stay within 20 ms: load_ms is the median over the repetitions, first_frame_ms the
// frame after it. BM_AutopilotWholeLevel drives Level 1 and Level 45 (the longest) to the
// finish: the headless loop's speed as a multiple of real time, for one core.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/app/GameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/AutopilotSystem.h"

using namespace stunts;

namespace {
using bench::median;
using bench::ms;
// The shipped content over a fresh store, as a returning player would start a level.
using LevelWorld = bench::BenchWorld;
using Clock = std::chrono::steady_clock;


// Argument: build index. Resources stay cached between repetitions, as between two plays.
void BM_LoadCareerLevel(benchmark::State& state) {
    LevelWorld world;
    int index = (int)state.range(0);
    std::vector<double> loads, firsts;
    for (auto _ : state) {
        auto t0 = Clock::now();
        bool ok = sky::SceneManager::loadSceneNow(index);
        auto t1 = Clock::now();
        world.loop->frame(1.0f / 60.0f);
        auto t2 = Clock::now();
        if (!ok) {
            state.SkipWithError("the level did not load");
            break;
        }
        loads.push_back(ms(t1 - t0));
        firsts.push_back(ms(t2 - t1));
    }
    state.counters["load_ms"] = median(loads);
    state.counters["first_frame_ms"] = median(firsts);
}
BENCHMARK(BM_LoadCareerLevel)->DenseRange(2, 57, 1)->Unit(benchmark::kMillisecond)->Iterations(15);

// Argument: build index. Up to 60 s of driving with the autopilot at 60 frames a second
// (less when the level is finished sooner); simulated driving time over wall time.
void BM_AutopilotSixtySeconds(benchmark::State& state) {
    LevelWorld world;
    int index = (int)state.range(0);
    std::vector<double> factors;
    double driven = 0;
    for (auto _ : state) {
        AutopilotSystem::setEnabled(true);
        sky::SceneManager::loadSceneNow(index);
        world.loop->frame(1.0f / 60.0f);
        Autopilot* pilot = AutopilotSystem::current();
        if (!pilot) {
            state.SkipWithError("no autopilot joined the level");
            break;
        }
        auto t0 = Clock::now();
        for (int f = 0; f < 3600 && !pilot->done(); ++f) world.loop->frame(1.0f / 60.0f);
        double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        driven = pilot->driveTime();
        factors.push_back(driven / std::max(wall, 1e-9));
    }
    AutopilotSystem::setEnabled(false);
    state.counters["x_real_time"] = median(factors);
    state.counters["driven_s"] = driven;
}
BENCHMARK(BM_AutopilotSixtySeconds)->Arg(3)->Arg(27)->Arg(36)->Arg(47)->Arg(57)->Unit(benchmark::kMillisecond)->Iterations(3);

// Argument: build index. The whole level with the autopilot at 60 frames a second, up to
// its time limit; simulated driving time over wall time, median of the repetitions.
void BM_AutopilotWholeLevel(benchmark::State& state) {
    LevelWorld world;
    int index = (int)state.range(0);
    std::vector<double> factors, walls;
    double driven = 0;
    bool finished = false;
    for (auto _ : state) {
        AutopilotSystem::setEnabled(true);
        sky::SceneManager::loadSceneNow(index);
        world.loop->frame(1.0f / 60.0f);
        Autopilot* pilot = AutopilotSystem::current();
        if (!pilot) {
            state.SkipWithError("no autopilot joined the level");
            break;
        }
        int frames = (int)(pilot->timeLimit * 60) + 600;
        auto t0 = Clock::now();
        for (int f = 0; f < frames && !pilot->done(); ++f) world.loop->frame(1.0f / 60.0f);
        double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        driven = pilot->driveTime();
        finished = pilot->state() == Autopilot::State::Finished;
        factors.push_back(driven / std::max(wall, 1e-9));
        walls.push_back(wall * 1000.0);
    }
    AutopilotSystem::setEnabled(false);
    state.counters["x_real_time"] = median(factors);
    state.counters["driven_s"] = driven;
    state.counters["wall_ms"] = median(walls);
    state.counters["finished"] = finished ? 1 : 0;
}
BENCHMARK(BM_AutopilotWholeLevel)->Arg(3)->Arg(47)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
