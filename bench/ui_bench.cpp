// UI costs on a 200-element canvas (buttons with labels, plain and radial-filled images,
// texts): drawing it into an ImGui draw list, and one hit test of a pointer.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "engine/app/GameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDrawer.h"

namespace {
using namespace sky;

GameObject* element(GameObject* parent, const std::string& name, float x, float y, float w, float h) {
    GameObject* g = createGameObject(name);
    g->transform().setParent(&parent->transform(), false);
    auto* rt = g->addComponent<RectTransform>();
    // Anchors and pivot share the corner (0, 1) and y is negated below, so callers give distances
    // right and down from the parent's top left. Button 9 passes x 170 and y 80 and is stored as
    // (170, -80).
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    rt->sizeDelta = {w, h};
    rt->anchoredPosition = {x, -y};
    return g;
}

// 40 buttons with labels (80), 60 images, 40 radial gauges, 20 texts: 200 graphics.
int buildCanvas() {
    // The four groups fill separate bands of a 1280x720 area, going down: buttons from 20 to 310,
    // images from 340 to 485, gauges from 500 to 610 and texts from 640 to 715. A change to one
    // group's rows or heights can make it overlap the next.
    GameObject* canvas = createGameObject("Canvas");
    canvas->addComponent<Canvas>();
    int n = 0;
    for (int i = 0; i < 40; ++i) {
        GameObject* b = element(canvas, "button " + std::to_string(i), 20 + (i % 8) * 150, 20 + (i / 8) * 60, 140, 50);
        b->addComponent<Image>();
        b->addComponent<Button>();
        GameObject* label = element(b, "label", 0, 0, 140, 50);
        auto* t = label->addComponent<Text>();
        t->text = "Level " + std::to_string(i + 1);
        t->fontSize = 20;
        t->alignment = TextAnchor::MiddleCenter;
        n += 2;
    }
    for (int i = 0; i < 60; ++i, ++n)
        element(canvas, "image " + std::to_string(i), 20 + (i % 12) * 100, 340 + (i / 12) * 30, 90, 25)->addComponent<Image>();
    for (int i = 0; i < 40; ++i, ++n) {
        auto* img = element(canvas, "gauge " + std::to_string(i), 20 + (i % 20) * 60, 500 + (i / 20) * 60, 50, 50)->addComponent<Image>();
        img->imageType = ImageType::Filled;
        // Fill runs from 0.1 to 0.88, so no gauge is empty or full.
        img->setFillAmount(0.1f + 0.02f * i);
    }
    for (int i = 0; i < 20; ++i, ++n) {
        auto* t = element(canvas, "text " + std::to_string(i), 20 + (i % 4) * 300, 640 + (i / 4) * 15, 280, 15)->addComponent<Text>();
        t->text = "Collect every ring before the timer runs out";
        t->fontSize = 12;
    }
    return n;
}

// The loop is the first member, so it exists before the constructor body builds the canvas, and it
// is destroyed after the ImGui context.
struct UiBench {
    GameLoop loop{LoopOptions{}};
    ImGuiContext* context = nullptr;
    int elements = 0;
    UiBench() {
        Log::setEcho(false);
        elements = buildCanvas();
        loop.frame(1.0f / 60.0f);
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // ImGui's NewFrame asserts on a negative display size, which is the default, so this has
        // to be set before the first frame.
        io.DisplaySize = ImVec2(1280, 720);
        unsigned char* pixels;
        int w, h;
        // Called for its side effect: it builds the font atlas, which NewFrame requires when no
        // renderer backend does so. The pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~UiBench() { ImGui::DestroyContext(context); }
};

void BM_UiDrawCanvas200(benchmark::State& state) {
    UiBench b;
    // The list points into shared data owned by the context, so it is declared after the fixture
    // and destroyed before it.
    ImDrawList list(ImGui::GetDrawListSharedData());
    size_t vertices = 0;
    for (auto _ : state) {
        ImGui::NewFrame();  // the font and the shared draw data of this frame
        // The reset empties the buffers but keeps their memory, so vertices do not pile up and
        // later passes rarely allocate. It also clears the clip and texture stacks, which is why
        // both are pushed again each time, without a pop.
        list._ResetForNewFrame();
        list.PushClipRectFullScreen();
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        UiDrawer::drawAll(list, 1280, 720);
        vertices = list.VtxBuffer.Size;
        ImGui::EndFrame();
    }
    state.counters["elements"] = b.elements;
    state.counters["vertices"] = (double)vertices;
}
BENCHMARK(BM_UiDrawCanvas200)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The drawing benchmark times NewFrame and EndFrame along with the canvas; subtract this result
// from it to get the canvas alone.
void BM_UiImGuiFrameOverhead(benchmark::State& state) {
    UiBench b;
    for (auto _ : state) {
        ImGui::NewFrame();
        ImGui::EndFrame();
    }
}
BENCHMARK(BM_UiImGuiFrameOverhead)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UiHitTest200(benchmark::State& state) {
    UiBench b;
    float x = 0;
    for (auto _ : state) {
        // The pointer moves 7 units a test, from 7 up to 1274, then restarts at 0, so the hits are
        // spread over 183 positions along one row.
        x = x > 1270 ? 0 : x + 7;
        benchmark::DoNotOptimize(Ui::raycast({x, 300}));
    }
}
BENCHMARK(BM_UiHitTest200)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
