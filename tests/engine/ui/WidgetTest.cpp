/*
 * Drives buttons, sliders and toggles with pointer input and checks what follows from it: bound
 * calls, values, anchors and tints. The fixture supplies a canvas and a recorder, and the widgets'
 * bindings write into that recorder, so its list shows both the arguments and the number of
 * notifications. Pointer calls change values at once, while the tint tests run a frame before they
 * read a colour.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace sky;
using skytest::Recorder;

namespace {
// The fixture member comes first because the canvas and the log object are created in the scene it
// loads.
struct Widgets : ::testing::Test {
    skytest::UiFixture u;
    GameObject* canvas = u.canvas();
    GameObject* log = sky::createGameObject("log");
    Recorder* rec = log->addComponent<Recorder>();

    // Makes a binding to the recorder. With the argument left out, a slider or toggle passes its
    // own new value: a slider at a quarter records "SetValue 0.250000".
    MethodBinding call(const std::string& method, Arg arg = {}) {
        MethodBinding b;
        b.target = log;
        b.method = method;
        b.argument.value = std::move(arg);
        return b;
    }

    // A 400 wide slider at x 100..500: background, fill area with a fill, handle area with a handle.
    Slider* slider() {
        GameObject* s = u.image(canvas, "slider", 100, 300, 400, 40);
        GameObject* fillArea = u.rect(s, "Fill Area", 0, 0, 0, 0);
        auto* fa = fillArea->getComponent<RectTransform>();
        // The rect helper pins things to the top-left corner. These anchors stretch the area over
        // its whole parent instead, and a zero sizeDelta adds nothing to that size.
        fa->anchorMin = {0, 0}, fa->anchorMax = {1, 1}, fa->sizeDelta = {0, 0}, fa->anchoredPosition = {0, 0};
        GameObject* fill = u.image(fillArea, "Fill", 0, 0, 0, 0);
        auto* fr = fill->getComponent<RectTransform>();
        // With a zero sizeDelta the fill's width comes from its anchors alone, so it starts empty
        // and grows as the slider moves anchorMax.x.
        fr->anchorMin = {0, 0}, fr->anchorMax = {0, 1}, fr->sizeDelta = {0, 0}, fr->anchoredPosition = {0, 0};
        GameObject* handleArea = u.rect(s, "Handle Slide Area", 0, 0, 0, 0);
        auto* ha = handleArea->getComponent<RectTransform>();
        ha->anchorMin = {0, 0}, ha->anchorMax = {1, 1}, ha->sizeDelta = {0, 0}, ha->anchoredPosition = {0, 0};
        GameObject* handle = u.image(handleArea, "Handle", 0, 0, 20, 0);
        auto* hr = handle->getComponent<RectTransform>();
        // The centred pivot puts the middle of the handle on its anchor, so value 0.5 places the
        // centre halfway along.
        hr->anchorMin = {0, 0}, hr->anchorMax = {0, 1}, hr->pivot = {0.5f, 0.5f}, hr->anchoredPosition = {0, 0};
        hr->sizeDelta = {20, 0};
        auto* sl = s->addComponent<Slider>();
        sl->fillRect = fr;
        sl->handleRect = hr;
        sl->onValueChanged.push_back(call("SetValue"));
        // Comes after the rectangles are assigned, so they can follow the starting value, and
        // leaves no call in the recorder.
        sl->setValueWithoutNotify(0);
        return sl;
    }
};
}  // namespace

TEST_F(Widgets, ButtonBindingsPassTheirLiteralArguments) {
    auto* b = u.image(canvas, "b", 0, 0, 100, 100)->addComponent<Button>();
    b->onClick = {call("Take", std::string("Classic")), call("Add", -1), call("Flag", true), call("Hit"),
                  call("SetValue", 0.5f), call("Nope")};
    int listened = 0;
    // The listener is expected to run on the same click as the bindings, even though one of them
    // names a method that doesn't exist.
    b->addListener([&] { ++listened; });
    u.tap(50, 50);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Take Classic", "Add -1", "Flag true", "Hit", "SetValue 0.500000"}));
    EXPECT_EQ(listened, 1);
    EXPECT_TRUE(Log::contains("nothing on log has a method \"Nope\""));

    // A binding may switch an object on or off without a component of its own.
    GameObject* popup = u.rect(canvas, "popup", 0, 0, 1, 1);
    MethodBinding hide;
    hide.target = popup;
    hide.method = "SetActive";
    hide.argument.value = false;
    b->onClick = {hide};
    u.tap(50, 50);
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(Widgets, SliderDragSetsTheValue) {
    Slider* s = slider();
    u.down(200, 320);  // a quarter along
    EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
    u.drag(400, 320);
    EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
    u.drag(900, 320);  // beyond the end: clamped
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    u.up(900, 320);
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(s->handleRect->anchorMin.x, 1.0f);
    // One call for the press and one for each drag; the release repeats the last position and adds
    // none.
    ASSERT_EQ(rec->calls.size(), 3u);
    EXPECT_EQ(rec->calls[0], "SetValue 0.250000");
    EXPECT_EQ(rec->calls[2], "SetValue 1.000000");

    // Grabbing the handle off-centre does not make the value jump.
    s->setValue(0.5f);  // handle centre at x 300
    // Emptied here so that the count below covers only this grab.
    rec->calls.clear();
    // The handle is 20 wide and spans x 290 to 310, so 305 grabs it 5 pixels off centre. That
    // offset is kept: 405 - 5 = 400, which is 0.75 of the way.
    u.down(305, 320);
    EXPECT_NEAR(s->value(), 0.5f, 1e-4f);
    u.drag(405, 320);
    u.up(405, 320);
    EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
    EXPECT_EQ(rec->calls.size(), 1u);
}

TEST_F(Widgets, SliderRangesWholeNumbersAndDirections) {
    Slider* s = slider();
    s->minValue = 0, s->maxValue = 10, s->wholeNumbers = true;
    u.down(410, 320);  // 0.775 of the way: 7.75 -> 8
    u.up(410, 320);
    EXPECT_FLOAT_EQ(s->value(), 8.0f);
    // Taken from the rounded value, 8 / 10, not from the pointer's 0.775.
    EXPECT_NEAR(s->normalizedValue(), 0.8f, 1e-6f);
    s->setValue(42);
    EXPECT_FLOAT_EQ(s->value(), 10.0f);

    s->minValue = 0, s->maxValue = 1, s->wholeNumbers = false;
    s->direction = SliderDirection::RightToLeft;
    // 200 is a quarter of the way from the left, so counted from the right it is 0.75.
    u.down(200, 320);
    u.up(200, 320);
    EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
    // In this direction the fill grows from the right edge, so its left anchor moves: 1 - 0.75 =
    // 0.25.
    EXPECT_NEAR(s->fillRect->anchorMin.x, 0.25f, 1e-4f);

    s->interactable = false;
    // Would give 0.125 if the slider still took input.
    u.down(450, 320);
    u.up(450, 320);
    EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
}

// For a Filled image the slider sets the fill amount and leaves the rectangle at full width, so
// the picture is cut off rather than squeezed.
TEST_F(Widgets, SliderDrivesAFilledImageBar) {
    Slider* s = slider();
    auto* img = s->fillRect->getComponent<Image>();
    img->imageType = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    s->setValue(0.4f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 1.0f);
}

TEST_F(Widgets, ToggleFlipsOnClickAndShowsItsCheckmark) {
    GameObject* t = u.image(canvas, "toggle", 0, 0, 100, 100);
    auto* check = u.image(t, "check", 0, 0, 100, 100)->getComponent<Image>();
    // The checkmark covers the whole toggle and is drawn above it, so it must let presses through.
    check->raycastTarget = false;
    auto* toggle = t->addComponent<Toggle>();
    toggle->graphic = check;
    toggle->onValueChanged.push_back(call("Flag"));
    u.f.frames(1);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(check->fadeAlpha(), 1.0f);
    u.tap(50, 50);
    EXPECT_FALSE(toggle->isOn());
    // Read without running a frame, so the checkmark has to change with the click itself.
    EXPECT_FLOAT_EQ(check->fadeAlpha(), 0.0f);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Flag false"}));
    // Ui::click accepts a toggle as well as a button.
    EXPECT_TRUE(Ui::click(*t));
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(Widgets, TintsFollowTheState) {
    auto* b = u.image(canvas, "b", 0, 0, 100, 100)->addComponent<Button>();
    // With no fade the tint reaches its target within the single frame run after each change.
    b->colors.fadeDuration = 0;
    auto* img = b->getComponent<Image>();
    auto tint = [&] { return img->tint(); };
    u.f.frames(1);
    EXPECT_EQ(tint(), b->colors.normalColor);
    u.drag(50, 50);  // the mouse moves over it
    u.f.frames(1);
    EXPECT_EQ(b->currentState(), Selectable::State::Highlighted);
    EXPECT_EQ(tint(), b->colors.highlightedColor);
    u.down(50, 50);
    u.f.frames(1);
    EXPECT_EQ(tint(), b->colors.pressedColor);
    u.drag(500, 500);  // slid off while held: no longer shown pressed
    u.f.frames(1);
    EXPECT_EQ(tint(), b->colors.normalColor);
    // Ends the held press first, so that the disabled colour is tested without a pointer still
    // down.
    u.up(500, 500);
    b->interactable = false;
    u.f.frames(1);
    EXPECT_EQ(tint(), b->colors.disabledColor);
    b->interactable = true;
    // The button's own flag is on again, so only the group can cause the disabled colour here.
    canvas->addComponent<CanvasGroup>()->interactable = false;
    u.f.frames(1);
    EXPECT_EQ(tint(), b->colors.disabledColor);
}

TEST_F(Widgets, TintsFadeOnRealTimeEvenWhenPaused) {
    auto* b = u.image(canvas, "b", 0, 0, 100, 100)->addComponent<Button>();
    b->colors.fadeDuration = 0.1f;
    auto* img = b->getComponent<Image>();
    u.f.frames(1);
    // Scaled time now stands still, so a fade that used it would never progress.
    Time::setTimeScale(0);
    b->interactable = false;
    // Halfway through the 0.1 s fade. The checks below ask only for an alpha strictly between the
    // two ends, not for an exact curve.
    u.f.frames(1, 0.05f);
    float half = img->tint().a;
    EXPECT_GT(half, b->colors.disabledColor.a);
    EXPECT_LT(half, 1.0f);
    u.f.frames(10, 0.05f);
    EXPECT_NEAR(img->tint().a, b->colors.disabledColor.a, 1e-3f);
    // The time scale is shared by the whole program, so it is put back for whatever runs next.
    Time::setTimeScale(1);
}
