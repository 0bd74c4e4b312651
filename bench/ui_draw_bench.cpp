// What the HUD costs to draw on the software rasteriser: the UI of Classic level 1 at speed
// (1280x720, autopilot, the speed streaks showing) drawn again and again into an off-screen
// target, by our UI renderer (argument 0) and by ImGui's own OpenGL renderer (1), beside
// the target's clear alone (2). Reports per draw the game thread's processor time
// (`main_cpu_ms`: its draw calls, vertices and triangle set-up), the processor time of
// every thread (`cpu_ms`: the rasteriser's too) and the time to the last pixel.
//   tests/render/with-display.sh build/bench/skyway_bench --benchmark_filter=HudDraw
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <chrono>

#include "engine/app/GameLoop.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/GlTextures.h"
#include "engine/render/gl/UiRenderer.h"
#include "game/autopilot/AutopilotSystem.h"

namespace {

constexpr int kDraws = 300;

using bench::threadCpuMs;

void BM_HudDraw(benchmark::State& state) {
    sky::Log::setEcho(false);
    if (!sky::Window::displayAvailable()) {
        state.SkipWithError("no display: run under tests/render/with-display.sh");
        return;
    }
    const int who = (int)state.range(0);
    bench::WindowedCareer world(0);
    if (!world.renderer) {
        state.SkipWithError(("no GL window: " + world.error).c_str());
        return;
    }
    sky::SceneManager::loadSceneNow(3);
    stunts::AutopilotSystem::setEnabled(true);
    for (int i = 0; i < 300; ++i) world.loop->frame(1.0f / 60), world.window->swap();  // up to speed
    stunts::AutopilotSystem::setEnabled(false);
    ImDrawData* data = ImGui::GetDrawData();  // the last frame's, kept until the next begins
    if (!data || data->TotalVtxCount == 0) {
        state.SkipWithError("no UI drawn");
        return;
    }

    auto target = sky::RenderTexture::create(1280, 720, 24);
    const unsigned fbo = sky::gl::targetFramebuffer(*target);
    sky::gl::UiRenderer ours;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    const ImTextureID font = atlas->TexID;
    ImTextureID stockFont = nullptr;
    auto swapFont = [&](ImTextureID from, ImTextureID to) {
        for (int n = 0; n < data->CmdListsCount; ++n)
            for (ImDrawCmd& c : data->CmdLists[n]->CmdBuffer)
                if (c.TextureId == from) c.TextureId = to;
    };
    if (who == 1) {  // with its own RGBA copy of the atlas, as it runs
        ImGui_ImplOpenGL3_Init("#version 330 core");
        ImGui_ImplOpenGL3_CreateDeviceObjects();
        stockFont = atlas->TexID;
        swapFont(font, stockFont);
    }
    auto drawOnce = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, 1280, 720);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.4f, 0.55f, 0.7f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (who == 0) ours.render(*data, 1280, 720);
        if (who == 1) ImGui_ImplOpenGL3_RenderDrawData(data);
        glFinish();
    };
    for (int i = 0; i < 20; ++i) drawOnce();  // shaders built
    double cpu = 0, main = 0, wall = 0;
    for (auto _ : state) {
        const double cpu0 = bench::processCpuMs(), main0 = threadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kDraws; ++i) drawOnce();
        wall = bench::ms(std::chrono::steady_clock::now() - t0) / kDraws;
        cpu = (bench::processCpuMs() - cpu0) / kDraws;
        main = (threadCpuMs() - main0) / kDraws;
    }
    if (who == 1) {
        swapFont(stockFont, font);
        ImGui_ImplOpenGL3_Shutdown();
        atlas->SetTexID(font);
        atlas->ClearTexData();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int triangles = 0;
    for (int n = 0; n < data->CmdListsCount; ++n) triangles += data->CmdLists[n]->IdxBuffer.Size / 3;
    state.counters["wall_ms"] = wall;
    state.counters["cpu_ms"] = cpu;
    state.counters["main_cpu_ms"] = main;
    state.counters["triangles"] = triangles;
    state.counters["draw_calls"] = who == 0 ? ours.drawCalls() : 0;
    state.SetLabel(who == 0 ? "ours" : who == 1 ? "ImGui's own" : "clear only");
}
// One iteration is kDraws draws.
BENCHMARK(BM_HudDraw)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
