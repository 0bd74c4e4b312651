// The town's traffic headless: one frame of the free-roam map with the car parked in town,
// argument 0 with traffic switched off, 1 with it on. traffic_share is the traffic's part
// of the 1/60 s frame budget (the on frame less the off frame); it must stay under 25 %.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <chrono>

#include "engine/app/GameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/missions/TrafficManager.h"

namespace {

constexpr int kFreeRoam = 58;
constexpr double kBudgetUs = 1e6 / 60.0;
double offFrameUs = 0;  // from the run with traffic off

void BM_FreeRoamTraffic(benchmark::State& state) {
    bench::BenchWorld world;
    world.store->setInt("TrafficState", (int)state.range(0));
    sky::GameLoop* loop = world.loop.get();
    sky::SceneManager::loadSceneNow(kFreeRoam);
    for (int i = 0; i < 120; ++i) loop->frame(1.0f / 60.0f);  // the traffic gets going
    auto t0 = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state) loop->frame(1.0f / 60.0f), ++frames;
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / std::max<int64_t>(1, frames);
    auto* traffic = sky::GameObject::findObjectOfType<stunts::TrafficManager>();
    state.counters["cars"] = traffic ? traffic->carCount() : 0;
    state.counters["frame_us"] = us;
    if (state.range(0) == 0) offFrameUs = us;
    else if (offFrameUs > 0) state.counters["traffic_share_pct"] = 100.0 * (us - offFrameUs) / kBudgetUs;
}
BENCHMARK(BM_FreeRoamTraffic)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
