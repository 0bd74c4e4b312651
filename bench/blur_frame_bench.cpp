// The frame of a boost: the drive of BM_DriveFrame (Classic level 1, 1280x720 window, vsync
// off, autopilot, fixed 1/60 s step) with the camera's radial blur held at the boost's
// strongest (0.12), so the cost of the blur pass shows beside the plain frame. Reports the
// median and 95th-percentile frame, the processor time a frame takes on all threads, and the
// first blurred frame (what the driver builds for the blur shows there).
//   tests/render/with-display.sh build/bench/skyway_bench --benchmark_filter=BlurredFrame
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "engine/app/GameLoop.h"
#include "engine/app/Window.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RadialBlur.h"
#include "engine/render/RenderSystem.h"
#include "game/autopilot/AutopilotSystem.h"
#include "game/camera/MotionBlur_Effect.h"

namespace {

constexpr int kFrames = 300;

using bench::processCpuMs;

void BM_BlurredFrame(benchmark::State& state) {
    if (!sky::Window::displayAvailable()) {
        state.SkipWithError("no display: run under tests/render/with-display.sh");
        return;
    }
    bench::WindowedCareer world(2);
    if (!world.renderer) {
        state.SkipWithError(("no GL window: " + world.error).c_str());
        return;
    }
    stunts::AutopilotSystem::setEnabled(true);
    std::vector<double> ms;
    double cpu = 0, firstMs = 0;
    for (auto _ : state) {
        ms.clear();
        sky::SceneManager::loadSceneNow(3);
        for (int i = 0; i < 10; ++i) world.loop->frame(1.0f / 60), world.window->swap();
        // The boost's own driver of the blur would let it go when the boost button is not held.
        if (auto* effect = sky::GameObject::findObjectOfType<stunts::MotionBlur_Effect>()) effect->setEnabled(false);
        sky::RadialBlur* blur = sky::GameObject::findObjectOfType<sky::RadialBlur>();
        if (!blur) {
            state.SkipWithError("level 1 has no radial blur");
            break;
        }
        blur->intensity = stunts::MotionBlur_Effect::kMaxBlur;
        auto first = std::chrono::steady_clock::now();
        world.loop->frame(1.0f / 60), world.window->swap();
        glFinish();
        firstMs = bench::ms(std::chrono::steady_clock::now() - first);
        for (int i = 0; i < 10; ++i) world.loop->frame(1.0f / 60), world.window->swap();  // the blur's shaders warm
        glFinish();
        const double cpu0 = processCpuMs();
        for (int i = 0; i < kFrames; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            world.loop->frame(1.0f / 60);
            world.window->swap();
            glFinish();
            ms.push_back(bench::ms(std::chrono::steady_clock::now() - t0));
        }
        cpu = (processCpuMs() - cpu0) / kFrames;
    }
    stunts::AutopilotSystem::setEnabled(false);
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[(size_t)(0.95 * (double)(ms.size() - 1))];
    state.counters["cpu_ms"] = cpu;
    state.counters["first_ms"] = firstMs;  // the boost's first frame, its shaders built
    state.counters["cores"] = (double)std::thread::hardware_concurrency();
}
BENCHMARK(BM_BlurredFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
