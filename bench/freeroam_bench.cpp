// The free-roam map headless: loading the scene (parse, build, awake) and its first frame
// (the car is spawned), a frame of driving about the town, and starting a mission (its
// course copied onto the map, rings laid out). BM_FreeRoamMapFrame: the frame of the map
// with its traffic, with a race through the town (its roads closed to traffic) and with a
// highway race while the town's traffic drives. The map must load within 50 ms: load_ms
// is the median over the repetitions.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include <epoxy/gl.h>

#include "engine/app/GameLoop.h"
#include "engine/app/Window.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "game/missions/HeadToHeadRace.h"
#include "game/missions/MissionManager.h"

using namespace stunts;

namespace {
using bench::median;
using bench::ms;
using RoamWorld = bench::BenchWorld;
using Clock = std::chrono::steady_clock;
constexpr int kFreeRoam = 58;


void BM_LoadFreeRoam(benchmark::State& state) {
    RoamWorld world;
    std::vector<double> loads, firsts;
    for (auto _ : state) {
        auto t0 = Clock::now();
        bool ok = sky::SceneManager::loadSceneNow(kFreeRoam);
        auto t1 = Clock::now();
        world.loop->frame(1.0f / 60.0f);
        auto t2 = Clock::now();
        if (!ok) {
            state.SkipWithError("the free-roam map did not load");
            break;
        }
        loads.push_back(ms(t1 - t0));
        firsts.push_back(ms(t2 - t1));
    }
    state.counters["load_ms"] = median(loads);
    state.counters["first_frame_ms"] = median(firsts);
}
BENCHMARK(BM_LoadFreeRoam)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_FreeRoamHeadlessFrame(benchmark::State& state) {
    RoamWorld world;
    sky::SceneManager::loadSceneNow(kFreeRoam);
    for (int i = 0; i < 30; ++i) world.loop->frame(1.0f / 60.0f);
    for (auto _ : state) world.loop->frame(1.0f / 60.0f);
}
BENCHMARK(BM_FreeRoamHeadlessFrame)->Unit(benchmark::kMicrosecond);

// Argument: mission index. Creating its course and tuning it, as the popup's start does.
void BM_StartMission(benchmark::State& state) {
    RoamWorld world;
    sky::SceneManager::loadSceneNow(kFreeRoam);
    world.loop->frame(1.0f / 60.0f);
    auto* missions = sky::GameObject::findObjectOfType<MissionManager>();
    for (auto _ : state) {
        missions->MissionPopupInit((int)state.range(0));
        missions->MissionStartButton();
        state.PauseTiming();
        missions->MissionRejectButton();
        world.loop->frame(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartMission)->Arg(0)->Arg(4)->Arg(8)->Arg(12)->Unit(benchmark::kMicrosecond);

// The headless frame of the map with what runs on it, one row a set-up of the table below:
// the bare map, and a race under way (the town circuit's three opponents racing after the
// start). A new thing on the map (traffic, say) is a new row, alone or with the race.
struct MapSetup {
    const char* label;
    bool (*prepare)(RoamWorld&);
};

bool raceRunning(RoamWorld& world, const char* name) {
    auto* missions = sky::GameObject::findObjectOfType<MissionManager>();
    if (!missions) return false;
    int race = -1;
    for (size_t i = 0; i < missions->mission_.size() && race < 0; ++i)
        if (missions->mission_[i].missionName == name) race = (int)i;
    if (race < 0) return false;
    missions->MissionPopupInit(race);
    missions->MissionStartButton();
    missions->MissionAcceptButton();
    for (int i = 0; i < 60 * 15; ++i) {
        world.loop->frame(1.0f / 60.0f);
        if (auto* h2h = sky::GameObject::findObjectOfType<HeadToHeadRace>(); h2h && h2h->running()) {
            for (int k = 0; k < 60 * 3; ++k) world.loop->frame(1.0f / 60.0f);  // under way, spread out
            return true;
        }
    }
    return false;
}

const MapSetup kMapSetups[] = {
    {"the map", [](RoamWorld&) { return true; }},
    // Through the town, whose roads close to traffic for it.
    {"the map, a race of 4 cars in town", [](RoamWorld& w) { return raceRunning(w, "Town Circuit"); }},
    // On the highway, with the town's traffic driving.
    {"the map with traffic, a race of 3 cars on the highway", [](RoamWorld& w) { return raceRunning(w, "Highway Sprint"); }},
};

void BM_FreeRoamMapFrame(benchmark::State& state) {
    const MapSetup& setup = kMapSetups[state.range(0)];
    RoamWorld world;
    sky::SceneManager::loadSceneNow(kFreeRoam);
    for (int i = 0; i < 30; ++i) world.loop->frame(1.0f / 60.0f);
    if (!setup.prepare(world)) {
        state.SkipWithError((std::string("could not set up ") + setup.label).c_str());
        return;
    }
    for (auto _ : state) world.loop->frame(1.0f / 60.0f);
    state.SetLabel(setup.label);
}
BENCHMARK(BM_FreeRoamMapFrame)->DenseRange(0, (int)std::size(kMapSetups) - 1)->Unit(benchmark::kMicrosecond);

// One windowed frame at 1280x720 at high quality (soft shadows): 0 the town, 1 the stunt
// park, 2 the first career level beside them, the budget the other two keep within. Needs a
// display (tests/render/with-display.sh); bench/roam_compare.sh runs the three by turns and
// prints their medians side by side. The median frame (update, draw, the driver's finish
// and the swap), where it goes (the game's update and draw calls, the rasteriser finishing
// them, the swap), the processor time a frame takes on all threads, what was drawn, the
// cores and the load average.
void BM_RenderFreeRoam(benchmark::State& state) {
    sky::Log::setEcho(false);
    if (!sky::Window::displayAvailable()) {
        state.SkipWithError("no display: run under tests/render/with-display.sh");
        return;
    }
    const int where = (int)state.range(0);
    {
        bench::WindowedCareer world(2);
        sky::GameLoop* loop = world.loop.get();
        sky::Window* window = world.window.get();
        sky::RenderSystem* rs = world.renderer;
        if (!rs) {
            state.SkipWithError(("no GL window: " + world.error).c_str());
            return;
        }
        sky::SceneManager::loadSceneNow(where == 2 ? 3 : kFreeRoam);
        loop->frame(1.0f / 60), window->swap();
        if (where == 1)
            if (sky::GameObject* car = sky::GameObject::findWithTag("Car")) {
                car->transform().setPosition({450, 1, -600});
                if (auto* rb = car->getComponent<sky::Rigidbody>()) rb->setVelocity(glm::vec3(0));
            }
        for (int i = 0; i < 60; ++i) loop->frame(1.0f / 60), window->swap();  // the camera settles
        glFinish();
        std::vector<double> frame, submit, raster, swap;
        const double cpu0 = bench::processCpuMs(), main0 = bench::threadCpuMs();
        for (auto _ : state) {
            auto t0 = Clock::now();
            loop->frame(1.0f / 60);
            auto t1 = Clock::now();
            glFinish();
            auto t2 = Clock::now();
            window->swap();
            glFinish();
            auto t3 = Clock::now();
            submit.push_back(ms(t1 - t0));
            raster.push_back(ms(t2 - t1));
            swap.push_back(ms(t3 - t2));
            frame.push_back(ms(t3 - t0));
        }
        const auto& st = rs->stats();
        state.counters["median_ms"] = median(frame);
        state.counters["submit_ms"] = median(submit);
        state.counters["raster_ms"] = median(raster);
        state.counters["swap_ms"] = median(swap);
        state.counters["cpu_ms"] = (bench::processCpuMs() - cpu0) / std::max<double>(1, (double)frame.size());
        state.counters["main_cpu_ms"] = (bench::threadCpuMs() - main0) / std::max<double>(1, (double)frame.size());
        state.counters["draw_calls"] = st.drawCalls;
        state.counters["batches"] = st.batches;
        state.counters["triangles"] = (double)st.triangles;
        state.counters["shadow_triangles"] = (double)st.shadowTriangles;
        state.counters["cores"] = (double)std::thread::hardware_concurrency();
        double load[1] = {0};
        if (getloadavg(load, 1) == 1) state.counters["load"] = load[0];
        state.SetLabel(where == 0 ? "free roam: town" : where == 1 ? "free roam: stunt park" : "career level 1");
    }
}
BENCHMARK(BM_RenderFreeRoam)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
