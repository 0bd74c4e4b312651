// Frame time of a 3,000-box scene at 1280x720 through the real renderer: shadows at
// quality 2, and quality 0 (no shadows, no reflections) for comparison. Needs a display;
// run under a virtual one with Mesa's software renderer:
//   tests/render/with-display.sh build/bench/skyway_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include "engine/app/GameLoop.h"
#include "engine/app/Window.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace {

void buildBoxField(int count, sky::LightShadows shadows) {
    // All boxes share these four materials in turn, so a field of 3,000 has 750 boxes on each
    // rather than a material per box.
    std::shared_ptr<sky::Material> mats[4];
    const sky::Color colors[4] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.5f, 0.8f, 1}, {0.9f, 0.8f, 0.3f, 1}, {0.4f, 0.7f, 0.3f, 1}};
    for (int i = 0; i < 4; ++i) {
        mats[i] = sky::Material::create("Standard", "box " + std::to_string(i));
        mats[i]->setColor(colors[i]);
    }
    auto groundMat = sky::Material::create("Standard", "ground");
    groundMat->setColor({0.55f, 0.6f, 0.55f, 1});

    sky::GameObject* cam = sky::createGameObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<sky::Camera>()->farClipPlane = 400;
    cam->transform().setPosition({0, 18, -40});
    cam->transform().lookAt({0, 0, 20});
    sky::GameObject* sun = sky::createGameObject("Directional light");
    sun->transform().setEulerAngles({45, 30, 0});
    sun->addComponent<sky::Light>()->shadows = shadows;
    sky::GameObject* ground = sky::createGameObject("Ground");
    ground->transform().setLocalScale({300, 1, 300});
    auto* gr = ground->addComponent<sky::MeshRenderer>();
    gr->mesh = sky::PrimitiveType::Plane;
    gr->sharedMaterial = groundMat;

    const int columns = 60;
    for (int i = 0; i < count; ++i) {
        sky::GameObject* box = sky::createGameObject("box");
        // For 3,000 boxes this gives 50 rows, with x from -60 to 58 and z from -10 to 88, well
        // inside the far plane of 400. Box 61 has cx 1 and cz 1, so it stands at x -58 and z -8,
        // and 61 % 3 = 1 lifts it to 0.75.
        int cx = i % columns, cz = i / columns;
        box->transform().setPosition({(cx - columns / 2) * 2.0f, 0.5f + (i % 3) * 0.25f, cz * 2.0f - 10});
        // The step of 37 degrees wrapped at 90 turns neighbours differently: boxes 0 to 3 get 0,
        // 37, 74 and 21.
        box->transform().setEulerAngles({0, (float)(i * 37 % 90), 0});
        auto* r = box->addComponent<sky::MeshRenderer>();
        r->sharedMaterial = mats[i % 4];
    }
}

void BM_RenderBoxes(benchmark::State& state) {
    sky::Log::setEcho(false);
    if (!sky::Window::displayAvailable()) {
        state.SkipWithError("no display: run under tests/render/with-display.sh");
        return;
    }
    sky::LoopOptions opts;
    opts.headless = false;
    auto loop = std::make_unique<sky::GameLoop>(opts);
    sky::WindowConfig cfg;
    cfg.width = 1280;
    cfg.height = 720;
    // With vsync on, swap could wait for the display's refresh and the timing would show that wait
    // instead of the rendering cost.
    cfg.vsync = false;
    std::string error;
    auto window = sky::Window::open(cfg, nullptr, &error);
    auto* rs = loop->system<sky::RenderSystem>();
    // The tests run left to right, so neither null pointer is dereferenced. Opening and attaching
    // write to the same error string, which the skip message then shows.
    if (!window || !rs || !rs->attachWindow(window->sdl(), window->glContext(), &error)) {
        state.SkipWithError(("no GL window: " + error).c_str());
        return;
    }
    sky::QualitySettings::setQualityLevel((int)state.range(1));
    sky::RenderSettings::resetToDefaults();
    // The third argument is cast straight to the enum, so the benchmark's numbers must match the
    // order of LightShadows. In the run with quality 0 the light still asks for shadows, which
    // leaves the quality level as the only difference from the first run.
    buildBoxField((int)state.range(0), (sky::LightShadows)state.range(2));
    for (int i = 0; i < 3; ++i) loop->frame(1.0f / 60), window->swap();  // uploads, shader warm-up
    for (auto _ : state) {
        loop->frame(1.0f / 60);
        window->swap();
        // GL may queue work and return early; waiting here charges each frame's drawing to its own
        // iteration.
        glFinish();
    }
    const auto& s = rs->stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.instances;
    state.counters["shadow_casters"] = s.shadowCasters;
    state.counters["cpu_ms"] = s.frameMs;
    int w = 0, h = 0;
    // The label reports the size really obtained, which can differ from the one requested.
    window->drawableSize(w, h);
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + " " + (const char*)glGetString(GL_RENDERER));
    // The renderer lets go of the window while its GL context still exists. The loop is then
    // destroyed by hand, because locals die in reverse order and the window, declared later, would
    // otherwise go first.
    rs->detachWindow();
    loop.reset();
}
// Arguments: boxes, quality level, shadows (0 none, 1 hard, 2 soft).
BENCHMARK(BM_RenderBoxes)->Args({3000, 2, 2})->Args({3000, 2, 1})->Args({3000, 0, 2})->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
