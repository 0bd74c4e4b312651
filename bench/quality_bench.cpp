// Frame time of Classic level 1 at 1280x720 through the real renderer, at the two
// qualities of the settings panel: low ("Quality" 0, shadows off) and high ("Quality" 2,
// shadows). The stored choice is applied by the level itself as it starts, as for a
// player. Needs a display; run under a virtual one with Mesa's software renderer:
//   tests/render/with-display.sh build/bench/skyway_bench --benchmark_filter=Quality
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/GameLoop.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/KeyValueStore.h"

namespace {

void BM_CareerLevelQuality(benchmark::State& state) {
    sky::Log::setEcho(false);
    if (!sky::Window::displayAvailable()) {
        state.SkipWithError("no display: run under tests/render/with-display.sh");
        return;
    }
    int quality = (int)state.range(0);
    {
        bench::WindowedCareer world(quality);
        sky::GameLoop* loop = world.loop.get();
        sky::Window* window = world.window.get();
        sky::RenderSystem* rs = world.renderer;
        if (!rs) {
            state.SkipWithError(("no GL window: " + world.error).c_str());
        } else {
            sky::SceneManager::loadSceneNow(3);
            for (int i = 0; i < 10; ++i) loop->frame(1.0f / 60), window->swap();  // car spawned, shaders warm
            for (auto _ : state) {
                loop->frame(1.0f / 60);
                window->swap();
                glFinish();
            }
            state.counters["quality_level"] = sky::QualitySettings::qualityLevel();
            state.counters["draw_calls"] = rs->stats().drawCalls;
            state.counters["shadow_casters"] = rs->stats().shadowCasters;
            state.SetLabel(std::string(quality == 2 ? "high" : "low") + " " + (const char*)glGetString(GL_RENDERER));
        }
    }
}
// Argument: the stored quality, 0 low or 2 high.
BENCHMARK(BM_CareerLevelQuality)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
