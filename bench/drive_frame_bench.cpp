// A fixed 600-frame drive of Classic level 1 at 1280x720 in a window (vsync off), the
// autopilot at the wheel and a fixed 1/60 s step, at the two qualities of the settings
// panel: low ("Quality" 0, shadows off) and high ("Quality" 2, shadows from a 1024 map). Reports the
// median and 95th-percentile frame (update, draw and the driver's finish), where its time
// goes (the game's update and draw calls, the rasteriser finishing them, the swap), the
// triangles drawn, the processor time a frame takes on all threads together, and the machine:
// its cores and the software rasteriser's thread count (LP_NUM_THREADS, or as many as
// cores when unset). bench/frame_compare.sh runs it beside an older build in one go.
//   tests/render/with-display.sh build/bench/skyway_bench --benchmark_filter=DriveFrame
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <time.h>
#include <vector>

#include "engine/app/GameLoop.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/KeyValueStore.h"
#include "game/autopilot/AutopilotSystem.h"

namespace {

constexpr int kFrames = 600;

using bench::processCpuMs;
using bench::threadCpuMs;

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, (size_t)(p * (double)(v.size() - 1) + 0.5));
    return v[i];
}

void BM_DriveFrame(benchmark::State& state) {
    sky::Log::setEcho(false);
    if (!sky::Window::displayAvailable()) {
        state.SkipWithError("no display: run under tests/render/with-display.sh");
        return;
    }
    const int quality = (int)state.range(0);
    {
        bench::WindowedCareer world(quality);
        sky::GameLoop* loop = world.loop.get();
        sky::Window* window = world.window.get();
        sky::RenderSystem* rs = world.renderer;
        if (!rs) {
            state.SkipWithError(("no GL window: " + world.error).c_str());
        } else {
            stunts::AutopilotSystem::setEnabled(true);
            std::vector<double> ms, submit, raster, swap;
            ms.reserve(kFrames);
            double cpuMs = 0, mainCpuMs = 0;
            for (auto _ : state) {
                ms.clear();
                sky::SceneManager::loadSceneNow(3);
                for (int i = 0; i < 10; ++i) loop->frame(1.0f / 60), window->swap();  // car spawned, shaders warm
                glFinish();
                const double cpu0 = processCpuMs(), main0 = threadCpuMs();
                for (int i = 0; i < kFrames; ++i) {
                    auto t0 = std::chrono::steady_clock::now();
                    loop->frame(1.0f / 60);
                    auto t1 = std::chrono::steady_clock::now();
                    glFinish();
                    auto t2 = std::chrono::steady_clock::now();
                    window->swap();
                    glFinish();
                    auto t3 = std::chrono::steady_clock::now();
                    submit.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                    raster.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
                    swap.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
                    ms.push_back(std::chrono::duration<double, std::milli>(t3 - t0).count());
                }
                cpuMs = (processCpuMs() - cpu0) / kFrames;
                mainCpuMs = (threadCpuMs() - main0) / kFrames;
            }
            stunts::AutopilotSystem::setEnabled(false);
            state.counters["median_ms"] = percentile(ms, 0.5);
            state.counters["p95_ms"] = percentile(ms, 0.95);
            // The game's frame with its draw calls (and whatever the driver rasterises before
            // it returns), the rest of the rasterising, and putting the picture on the screen.
            state.counters["submit_ms"] = percentile(submit, 0.5);
            state.counters["raster_ms"] = percentile(raster, 0.5);
            state.counters["swap_ms"] = percentile(swap, 0.5);
            // The work a frame takes on all threads together: steadier than the clock on a
            // busy machine, where the rasteriser's threads wait for cores.
            state.counters["cpu_ms"] = cpuMs;
            // Of it, the game's own thread: its update, its draw calls and the driver's
            // vertex and triangle work, which no rasteriser thread shares.
            state.counters["main_cpu_ms"] = mainCpuMs;
            state.counters["draw_calls"] = rs->stats().drawCalls;
#ifndef SKYWAY_OLDER_TREE  // bench/frame_compare.sh's older build counts no triangles
            state.counters["triangles"] = (double)rs->stats().triangles;
            state.counters["shadow_triangles"] = (double)rs->stats().shadowTriangles;
#endif
            state.counters["cores"] = (double)std::thread::hardware_concurrency();
            const char* lp = std::getenv("LP_NUM_THREADS");
            state.counters["raster_threads"] = lp ? std::atof(lp) : (double)std::thread::hardware_concurrency();
            state.SetLabel(std::string(quality == 2 ? "high " : "low ") + (const char*)glGetString(GL_RENDERER));
        }
    }
}
// Argument: the stored quality, 0 low or 2 high. One iteration is the whole drive.
BENCHMARK(BM_DriveFrame)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
