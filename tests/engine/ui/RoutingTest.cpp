/*
 * Checks which UI element receives a press, drag or release by building small canvases in code and
 * sending pointer positions into them. The helper gives each button a binding that calls Take with
 * the button's own name on one shared Recorder, so the recorded strings show which elements acted
 * and in what order. Input arrives in three ways: straight through the fixture's down, drag and
 * up; through Input state that is routed when a frame runs; or through Ui::click on a given
 * object. Positions are pixels from the top left, and rectangles under a parent are offset by that
 * parent's corner.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"

using namespace sky;
using skytest::Recorder;

namespace {
// A button covering x, y, w, h whose click calls Take(label) on `target`.
Button* button(skytest::UiFixture& u, GameObject* parent, const std::string& name, float x, float y, float w, float h,
               GameObject* target) {
    // The image is what a raycast hits: with its raycastTarget off or the image disabled, the
    // button no longer takes presses.
    GameObject* g = u.image(parent, name, x, y, w, h);
    auto* b = g->addComponent<Button>();
    MethodBinding call;
    call.target = target;
    call.method = "Take";
    call.argument.value = name;
    b->onClick.push_back(call);
    return b;
}

// Members initialise in declaration order, and that order matters: u loads the empty scene first,
// then the log object is created in it, then the recorder is added. The log object sits outside
// any canvas, so it can't be hit itself.
struct Routing : ::testing::Test {
    skytest::UiFixture u;
    GameObject* log = sky::createGameObject("log");
    Recorder* rec = log->addComponent<Recorder>();
    std::vector<std::string>& calls() { return rec->calls; }
};
}  // namespace

// Sorting order decides between canvases and sibling order decides within one. At 150,150 "high"
// wins although "under" was created after it; at 350,150 "second" wins over "first".
TEST_F(Routing, PressesGoToTheTopmostElement) {
    GameObject* low = u.canvas("Low", 0);
    GameObject* high = u.canvas("High", 5);
    button(u, high, "high", 100, 100, 100, 100, log);
    button(u, low, "under", 100, 100, 100, 100, log);   // enabled later, but a lower sorting order
    button(u, low, "first", 300, 100, 100, 100, log);
    button(u, low, "second", 300, 100, 100, 100, log);  // a later sibling draws over an earlier one
    u.tap(150, 150);
    u.tap(350, 150);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Take high", "Take second"}));
}

// All the buttons cover 150,150, and each one above "bottom" is ruled out in a different way, so a
// single broken check would show up as another name in the calls.
TEST_F(Routing, InactiveHiddenAndPassThroughElementsAreSkipped) {
    GameObject* c = u.canvas();
    button(u, c, "bottom", 100, 100, 100, 100, log);
    Button* inactive = button(u, c, "inactive", 100, 100, 100, 100, log);
    inactive->gameObject().setActive(false);
    Button* noRay = button(u, c, "noRay", 100, 100, 100, 100, log);
    noRay->getComponent<Image>()->raycastTarget = false;
    Button* hidden = button(u, c, "hidden", 100, 100, 100, 100, log);
    hidden->getComponent<Image>()->setEnabled(false);
    // The group sits on the parent and covers the whole canvas, so the test also proves that
    // blocksRaycasts = false reaches the children. The ghost has no image of its own.
    GameObject* ghost = u.rect(c, "ghost", 0, 0, 1280, 720);
    ghost->addComponent<CanvasGroup>()->blocksRaycasts = false;
    button(u, ghost, "ghostButton", 100, 100, 100, 100, log);
    u.tap(150, 150);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Take bottom"}));
    // Child 0 is "bottom", because it was parented to the canvas first.
    EXPECT_EQ(Ui::raycast({150, 150}), &c->transform().getChild(0)->gameObject());
    // This point lies inside the ghost's rectangle but outside the buttons, so a rectangle without
    // an image gives no hit.
    EXPECT_EQ(Ui::raycast({900, 600}), nullptr);
}

// A disabled button still takes the hit. If it were skipped like a hidden one, the press would
// fall through to whatever it covers.
TEST_F(Routing, NonInteractableElementsSwallowPressesWithoutActing) {
    GameObject* c = u.canvas();
    button(u, c, "below", 100, 100, 100, 100, log);
    Button* off = button(u, c, "off", 100, 100, 100, 100, log);
    off->interactable = false;
    u.tap(150, 150);
    EXPECT_TRUE(calls().empty());  // neither the disabled button nor the one it covers

    GameObject* panel = u.rect(c, "panel", 400, 100, 300, 300);
    auto* group = panel->addComponent<CanvasGroup>();
    group->interactable = false;
    Button* inPanel = button(u, panel, "inPanel", 50, 50, 100, 100, log);  // at 450,150 on screen
    u.tap(500, 200);
    EXPECT_TRUE(calls().empty());
    // The button's own flag is still true here; isInteractable also takes the enclosing group into
    // account.
    EXPECT_FALSE(inPanel->isInteractable());
    // No frame runs between this change and the tap, so the group's state must be read at the time
    // of the press.
    group->interactable = true;
    u.tap(500, 200);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Take inPanel"}));
}

TEST_F(Routing, ClickNeedsAReleaseOverThePressedButton) {
    GameObject* c = u.canvas();
    button(u, c, "a", 100, 100, 100, 100, log);
    button(u, c, "b", 300, 100, 100, 100, log);
    u.down(150, 150);
    u.drag(350, 150);
    u.up(350, 150);  // pressed a, released over b: nothing
    EXPECT_TRUE(calls().empty());
    // A small movement inside the same button, here 10 pixels each way, does not cancel the click.
    u.down(150, 150);
    u.drag(160, 160);
    u.up(160, 160);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Take a"}));
}

TEST_F(Routing, ATapShorterThanAFrameStillClicks) {
    GameObject* c = u.canvas();
    button(u, c, "quick", 100, 100, 100, 100, log);
    // Both changes happen before a frame runs, so by then the pointer is already up. Comparing
    // only the final state with the previous frame would miss the press entirely.
    Input::setPointer(true, 150, 150);
    Input::setPointer(false, 150, 150);
    u.f.frames(1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Take quick"}));
    u.f.frames(2);  // routed once only
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(Routing, EventTriggerGetsPressDragAndRelease) {
    GameObject* c = u.canvas();
    GameObject* pedal = u.image(c, "pedal", 100, 400, 200, 200);
    auto* trigger = pedal->addComponent<EventTrigger>();
    std::vector<std::string> seen;
    // Builds a listener that logs its label, the position cut to whole pixels and the horizontal
    // delta. It holds seen by reference, so seen has to outlive the events sent below.
    auto note = [&](const char* what) {
        return [&, what](const PointerEvent& e) {
            seen.push_back(std::string(what) + " " + std::to_string((int)e.position.x) + "," + std::to_string((int)e.position.y) +
                           " d" + std::to_string((int)e.delta.x));
        };
    };
    trigger->addListener(EventTriggerType::PointerDown, note("down"));
    trigger->addListener(EventTriggerType::Drag, note("drag"));
    trigger->addListener(EventTriggerType::PointerUp, note("up"));
    trigger->addListener(EventTriggerType::PointerClick, note("click"));
    // Fills the trigger's own list of entries, the second way to react to an event besides
    // addListener. Both are expected to run for the same press.
    auto bind = [&](EventTriggerType type, int arg) {
        EventTriggerEntry e;
        e.eventID = type;
        MethodBinding b;
        b.target = log;
        b.method = "Add";
        b.argument.value = arg;
        e.callback.push_back(b);
        trigger->triggers.push_back(e);
    };
    bind(EventTriggerType::PointerDown, 1);
    bind(EventTriggerType::PointerUp, 0);

    // Each delta is measured from the previous pointer position: 170 - 150 gives d20 and 900 - 170
    // gives d730. The press and the release report d0, the latter because it happens where the
    // last drag ended.
    u.down(150, 450);
    u.drag(170, 450);
    u.drag(900, 100);  // dragged off the pedal: still its drag
    u.up(900, 100);    // and its release, but no click
    EXPECT_EQ(seen, (std::vector<std::string>{"down 150,450 d0", "drag 170,450 d20", "drag 900,100 d730", "up 900,100 d0"}));
    EXPECT_EQ(calls(), (std::vector<std::string>{"Add 1", "Add 0"}));
}

TEST_F(Routing, ReleaseReachesAHandlerThatStoppedTakingInput) {
    GameObject* c = u.canvas();
    GameObject* pedal = u.image(c, "pedal", 100, 400, 200, 200);
    auto* group = pedal->addComponent<CanvasGroup>();
    int downs = 0, ups = 0;
    auto* t = pedal->addComponent<EventTrigger>();
    t->addListener(EventTriggerType::PointerDown, [&](const PointerEvent&) { ++downs; });
    t->addListener(EventTriggerType::PointerUp, [&](const PointerEvent&) { ++ups; });
    u.down(150, 450);
    group->interactable = false;  // a pause panel opened while the pedal is held
    u.up(150, 450);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);  // the pedal does not stay pressed
    // A new press is refused while the group is off, so only the release of an earlier press gets
    // through.
    u.tap(150, 450);
    EXPECT_EQ(downs, 1);
}

TEST_F(Routing, FingersAreRoutedIndependently) {
    GameObject* c = u.canvas();
    auto pedal = [&](const char* name, float x) {
        auto* t = u.image(c, name, x, 400, 200, 200)->addComponent<EventTrigger>();
        // The listeners keep the raw pointer while the returned unique_ptr owns the pair, so the
        // caller must hold on to the result for as long as events can arrive.
        auto* counts = new std::pair<int, int>(0, 0);
        t->addListener(EventTriggerType::PointerDown, [counts](const PointerEvent&) { ++counts->first; });
        t->addListener(EventTriggerType::PointerUp, [counts](const PointerEvent&) { ++counts->second; });
        return std::unique_ptr<std::pair<int, int>>(counts);
    };
    // Gas covers x 1000 to 1200 and brake x 100 to 300, so each finger below lands on one pedal
    // only.
    auto gas = pedal("gas", 1000), brake = pedal("brake", 100);
    Input::setTouch(0, true, 1100, 500);
    u.f.frames(1);
    Input::setTouch(1, true, 200, 500);
    u.f.frames(1);
    Input::setTouch(1, false, 200, 500);  // brake released, gas still held
    u.f.frames(1);
    EXPECT_EQ(*gas, std::make_pair(1, 0));
    EXPECT_EQ(*brake, std::make_pair(1, 1));
    EXPECT_EQ(Input::touchCount(), 2);  // the lifted finger shows once as ended
    Input::setTouch(0, false, 1100, 500);
    // The first frame delivers the release and still lists the finger as ended; the second drops
    // it, which brings the count to zero.
    u.f.frames(2);
    EXPECT_EQ(*gas, std::make_pair(1, 1));
    EXPECT_EQ(Input::touchCount(), 0);
}

// Ui::click runs the button's action directly or returns false and puts the reason in why. Each
// obstacle is removed before the next is set, so that each message has a single cause.
TEST_F(Routing, ClickByPathChecksWhatAPlayerCouldPress) {
    GameObject* c = u.canvas();
    Button* ok = button(u, c, "ok", 0, 0, 10, 10, log);
    std::string why;
    EXPECT_TRUE(Ui::click(ok->gameObject(), &why));
    EXPECT_EQ(calls(), (std::vector<std::string>{"Take ok"}));

    ok->interactable = false;
    EXPECT_FALSE(Ui::click(ok->gameObject(), &why));
    EXPECT_NE(why.find("not interactable"), std::string::npos) << why;
    ok->interactable = true;

    // The group is on the canvas, not on the button, so the check has to look up through the
    // parents.
    auto* group = c->addComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(Ui::click(ok->gameObject(), &why));
    EXPECT_NE(why.find("canvas group"), std::string::npos) << why;
    group->interactable = true;

    ok->gameObject().setActive(false);
    EXPECT_FALSE(Ui::click(ok->gameObject(), &why));
    EXPECT_NE(why.find("not active"), std::string::npos) << why;
    ok->gameObject().setActive(true);

    c->getComponent<Canvas>()->setEnabled(false);
    EXPECT_FALSE(Ui::click(ok->gameObject(), &why));
    EXPECT_NE(why.find("canvas"), std::string::npos) << why;

    EXPECT_FALSE(Ui::click(*log, &why));
    EXPECT_NE(why.find("no Button"), std::string::npos) << why;
    // Only the first click was recorded; none of the five refused ones ran the binding.
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(Routing, PressesOutsideTheUiReachTheWorld) {
    GameObject* c = u.canvas();
    u.image(c, "panel", 0, 0, 100, 100);
    std::vector<glm::vec2> world;
    // The listener receives presses that hit no UI element. It captures world by reference and is
    // removed by its id.
    int id = Ui::addWorldPressListener([&](const PointerEvent& e) { world.push_back(e.position); });
    // 50,50 is on the panel and is kept from the world, 500,500 gets through, and 600,600 comes
    // after the removal, so one entry remains.
    u.tap(50, 50);
    u.tap(500, 500);
    Ui::removeWorldPressListener(id);
    u.tap(600, 600);
    ASSERT_EQ(world.size(), 1u);
    EXPECT_EQ(world[0], glm::vec2(500, 500));
}
