/*
 * Checks that UI written as JSON content loads, reacts to clicks and draws. One menu description
 * feeds most of the tests, either as a scene object or as a template. Its buttons refer to a
 * sibling object by id, and a Recorder there collects the calls, so a test can follow a press from
 * screen position to the called method. The drawing test counts the vertices added to a Dear ImGui
 * draw list and needs no renderer.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include "Recorder.h"
#include "UiTestSupport.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialization.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawer.h"

using namespace sky;
using nlohmann::json;
using skytest::Recorder;

namespace {
// Anchors and pivot all sit at the parent's top left corner with y pointing up, so a negative y
// moves down. {100, -100} with size {200, 80} covers x 100 to 300 and 100 to 180 below the top.
json rect(json anchored, json size) {
    return {{"type", "RectTransform"},
            {"fields", {{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", {0, 1}}, {"anchoredPosition", anchored}, {"sizeDelta", size}}}};
}

// Both onClick entries refer to id 7, the object that carries the Recorder. One passes a string
// and the other a number, which covers two argument types.
json menu() {
    return {{"name", "Canvas"},
            {"components", {{{"type", "Canvas"}}}},
            {"children",
             {{{"name", "Main Menu"}, {"id", 7}, {"components", {{{"type", "Recorder"}}}}},
              {{"name", "Classic"},
               {"components",
                {rect({100, -100}, {200, 80}),
                 {{"type", "Image"}, {"fields", {{"color", "#3366ccff"}}}},
                 {{"type", "Button"},
                  {"fields", {{"onClick", {{{"target", {{"ref", 7}}}, {"method", "Take"}, {"argument", "Classic"}}}},
                              {"colors", {{"fadeDuration", 0}}}}}}}},
               {"children",
                {{{"name", "Label"},
                  {"components",
                   {rect({0, 0}, {200, 80}),
                    {{"type", "Text"}, {"fields", {{"text", "Classic"}, {"fontSize", 24}, {"alignment", "MiddleCenter"}}}}}}}}}},
              {{"name", "Next"},
               {"components",
                {rect({400, -100}, {200, 80}),
                 {{"type", "Image"}},
                 {{"type", "Button"}, {"fields", {{"onClick", {{{"target", {{"ref", 7}}}, {"method", "Add"}, {"argument", 1}}}}}}}}}}}}};
}
}  // namespace

TEST(UiContent, SceneFilesDeclareUi) {
    skytest::EngineFixture f;
    f.writeScene(0, "Menu", {{"objects", {menu()}}});
    ASSERT_TRUE(SceneManager::loadSceneNow(0));
    f.frames(1);
    GameObject* target = GameObject::find("Canvas/Main Menu");
    ASSERT_TRUE(target);
    auto* rec = target->getComponent<Recorder>();
    GameObject* classic = GameObject::find("Canvas/Classic");
    // Each colour byte is divided by 255: 0x33 is 51, giving 0.2, 0x66 gives 0.4 and 0xcc gives
    // 0.8.
    EXPECT_EQ(classic->getComponent<Image>()->color, (Color{0.2f, 0.4f, 0.8f, 1.0f}));
    // The scene names no target graphic, so the button must have picked the Image on its own
    // object.
    EXPECT_EQ(classic->getComponent<Button>()->targetGraphic.get(), classic->getComponent<Image>());

    // The label is hit first but the press goes to its button.
    EXPECT_EQ(Ui::raycast({150, 140}), GameObject::find("Canvas/Classic/Label"));
    // The point lies inside both the button and its label. The press needs Down and Up at the same
    // place to count as a click.
    Ui::pointer(Ui::PointerAction::Down, 150, 140);
    Ui::pointer(Ui::PointerAction::Up, 150, 140);
    EXPECT_TRUE(Ui::click(*GameObject::find("Canvas/Next")));
    // One exact list checks the order, the arguments and that neither press fired twice.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Take Classic", "Add 1"}));
}

TEST(UiContent, CopiesBindToTheirOwnTargets) {
    skytest::EngineFixture f;
    f.writeResource("menu canvas", {{"template", menu()}});
    f.writeScene(0, "Empty", {{"objects", json::array()}});
    SceneManager::loadSceneNow(0);
    auto tpl = Resources::load<Template>("menu canvas");
    ASSERT_TRUE(tpl);
    GameObject* a = instantiate(*tpl);
    // The second copy is made from a live object, not from the template, so references must be
    // rebound on that path as well.
    GameObject* b = instantiate(*a);
    b->setActive(false);
    ASSERT_TRUE(Ui::click(*a->findChild("Next")));
    EXPECT_EQ(a->findChild("Main Menu")->getComponent<Recorder>()->calls.size(), 1u);
    EXPECT_TRUE(b->findChild("Main Menu")->getComponent<Recorder>()->calls.empty());
    const auto& binding = b->findChild("Classic")->getComponent<Button>()->onClick.at(0);
    // The target must be b's own Main Menu; a binding still aimed at a's object would make the
    // copy's buttons act on the wrong menu.
    EXPECT_EQ(binding.target.get(), b->findChild("Main Menu"));
    EXPECT_EQ(std::get<std::string>(binding.argument.value), "Classic");
}

TEST(UiContent, BrokenBindingsAreReportedWithTheirField) {
    skytest::EngineFixture f;
    // No object in this scene has id 99, so the reference cannot be resolved.
    json bad = {{"name", "Canvas"},
                {"components",
                 {{{"type", "Canvas"}},
                  {{"type", "Button"}, {"fields", {{"onClick", {{{"target", {{"ref", 99}}}, {"method", "X"}}}}}}}}}};
    f.writeScene(0, "Bad", {{"objects", {bad}}});
    try {
        SceneManager::loadSceneNow(0);
        FAIL() << "expected a content error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("onClick"), std::string::npos) << e.what();
    }
}

TEST(UiContent, CanvasesDrawIntoADrawList) {
    skytest::EngineFixture f;
    f.writeScene(0, "Menu", {{"objects", {menu()}}});
    SceneManager::loadSceneNow(0);
    f.frames(1);

    ImGuiContext* ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1280, 720);
    unsigned char* pixels;
    int w, h;
    // Asking for the pixels builds the font atlas, which must exist before NewFrame when no
    // renderer backend is set up.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    auto drawnVertices = [&] {
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        // Only vertices added by drawAll are counted, whatever the list already held. EndFrame
        // closes the frame so that the next call may begin a new one.
        int before = list->VtxBuffer.Size;
        UiDrawer::drawAll(*list, 1280, 720);
        int n = list->VtxBuffer.Size - before;
        ImGui::EndFrame();
        return n;
    };
    int all = drawnVertices();
    // Two quads give 8 vertices and the seven letters of "Classic" give 28, so at least 36 are
    // expected.
    EXPECT_GE(all, 8 + 4 * 7);  // two button quads and the label's glyphs

    // A button whose image is a radial gauge three quarters full.
    auto* img = GameObject::find("Canvas/Next")->getComponent<Image>();
    img->imageType = ImageType::Filled;
    img->setFillAmount(0.75f);
    // Three quarters of a radial fill is a polygon with more corners than the plain quad's four.
    EXPECT_GT(drawnVertices(), all);
    img->setFillAmount(0);
    // An empty fill emits nothing, so exactly the four vertices of Next's quad are gone.
    EXPECT_EQ(drawnVertices(), all - 4);

    // Text turned with its button still draws every glyph.
    GameObject::find("Canvas/Classic")->transform().setLocalEulerAngles({0, 0, 30});
    // Next is still empty here, so an unchanged count means the rotation dropped no glyph.
    EXPECT_EQ(drawnVertices(), all - 4);

    // A transparent group draws nothing.
    GameObject::find("Canvas")->addComponent<CanvasGroup>()->alpha = 0;
    // The group sits on the root canvas, so its zero alpha must reach the buttons and the label
    // below it.
    EXPECT_EQ(drawnVertices(), 0);
    ImGui::DestroyContext(ctx);
}
