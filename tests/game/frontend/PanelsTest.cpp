// The small pieces: the side panel's alternating buttons, the fade, screen titles, the
// mode choice, the showroom surface and the touch-input switch of driving scenes.
#include <string>

#include "FrontendFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/vehicle/VehicleKeyboardInput.h"
#include "game/frontend/CarSelectionRamp.h"
#include "game/frontend/CarSettings.h"
#include "game/frontend/FadeEffect.h"
#include "game/frontend/GameModes.h"
#include "game/frontend/TopBar.h"
#include "game/frontend/UIAnimHandler.h"

using namespace stunts;

namespace fetest {
namespace {

// Builds each piece in an empty scene, from only the components it needs. Several tests create an
// object inactive, fill in its fields and then activate it, because the components read those
// fields as they wake up.
class PanelsTest : public FrontendTest {
protected:
    void SetUp() override { emptyScene(); }

    // An object whose animator has the named states; transitions to each state on the
    // trigger of the same name.
    sky::GameObject* animated(const std::string& name, std::initializer_list<const char*> states) {
        // Stays inactive until the test calls setActive, so the states, the triggers and the
        // component under test are all in place before the object first wakes.
        sky::GameObject* g = child(nullptr, name, false);
        auto* anim = g->addComponent<sky::Animator>();
        for (const char* s : states) {
            sky::AnimatorState st;
            st.name = s;
            st.motion.name = s;
            st.motion.length = 0.5f;
            anim->states.push_back(st);
            anim->parameters.push_back({s, sky::AnimatorParameterType::Trigger, 0});
            sky::AnimatorTransition t;
            // The star matches any current state, so a trigger works from wherever the animator
            // happens to be.
            t.from = "*";
            t.to = s;
            t.trigger = s;
            anim->transitions.push_back(t);
        }
        return g;
    }
    sky::Button* uiButton(sky::GameObject* canvas, const std::string& name) {
        sky::GameObject* g = child(canvas, name);
        g->addComponent<sky::RectTransform>();
        g->addComponent<sky::Image>();
        return g->addComponent<sky::Button>();
    }
};

// The slide lasts one second, and until it ends the pressed button stays visible but disabled.
// Only then do the two buttons swap, which keeps a second press from starting the slide again.
TEST_F(PanelsTest, TheSideButtonsTakeTurnsAndIgnoreASecondPressDuringTheSlide) {
    sky::GameObject* canvas = child(nullptr, "Canvas");
    canvas->addComponent<sky::Canvas>();
    sky::GameObject* panel = animated("Side Panel", {"Idle", "InAnim", "OutAnim"});
    auto* handler = panel->addComponent<UIAnimHandler>();
    panel->setActive(true);
    sky::Button* in = uiButton(canvas, "In");
    sky::Button* out = uiButton(canvas, "Out");
    // Only one of the two buttons shows at a time; the test starts with the panel out of view and
    // "In" on offer.
    out->gameObject().setActive(false);
    handler->inAnimBtn = in;
    handler->OutAnimBtn = out;
    int presses = 0;
    // The counter shows whether a press got through to the listener, which the animator state
    // alone couldn't tell.
    in->addListener([&] { ++presses, handler->InAnim_(); });
    out->addListener([&] { handler->OutAnim(); });
    frames(1);
    // The test never assigns the animator: the handler has to find the one on its own object.
    ASSERT_EQ(handler->anim.get(), panel->getComponent<sky::Animator>());

    EXPECT_TRUE(sky::Ui::click(in->gameObject()));
    frames(1);
    EXPECT_EQ(handler->anim->currentStateName(), "InAnim");
    std::string why;
    EXPECT_FALSE(sky::Ui::click(in->gameObject(), &why));
    EXPECT_EQ(presses, 1);
    // With the frame already run this makes 55, just short of the 60 in a second; the 9 below
    // bring it to 64, just past the swap.
    run(0.9);
    EXPECT_FALSE(in->interactable);
    EXPECT_FALSE(out->gameObject().activeSelf());
    run(0.15);
    EXPECT_TRUE(in->interactable);
    EXPECT_FALSE(in->gameObject().activeSelf());
    EXPECT_TRUE(out->gameObject().activeSelf());

    EXPECT_TRUE(sky::Ui::click(out->gameObject()));
    frames(1);
    EXPECT_EQ(handler->anim->currentStateName(), "OutAnim");
    run(1.05);
    EXPECT_TRUE(in->gameObject().activeSelf());
    EXPECT_FALSE(out->gameObject().activeSelf());
}

// FadeIn_Out starts the fade at once, holds for a second and then fades out: after 57 frames it is
// still FadeIn, after 63 it is FadeOut. The states are checked straight after the calls, without a
// frame between, so playing one must take effect immediately.
TEST_F(PanelsTest, FadeInHoldAndFadeOut) {
    sky::GameObject* fade = animated("Fade", {"Idle", "FadeIn", "FadeOut"});
    auto* effect = fade->addComponent<FadeEffect>();
    fade->setActive(true);
    auto* anim = fade->getComponent<sky::Animator>();
    effect->FadeIn_Out();
    EXPECT_EQ(anim->currentStateName(), "FadeIn");
    run(0.95);
    EXPECT_EQ(anim->currentStateName(), "FadeIn");
    run(0.1);
    EXPECT_EQ(anim->currentStateName(), "FadeOut");
    // A new fade-in may interrupt a fade-out that is still running.
    effect->FadeIn_anim();
    EXPECT_EQ(anim->currentStateName(), "FadeIn");

    sky::GameObject* bare = child(nullptr, "No Animator");
    // Without an animator the call must log the problem and return.
    bare->addComponent<FadeEffect>()->FadeOut_anim();
    EXPECT_TRUE(sky::Log::contains("no animator to play FadeOut"));
}

// The title is set on activation, with no frame run before the check, so the label and the order
// are filled in while the bar is inactive. Orders 1 to 4 have titles; 0 and 5, just outside that
// range, must leave the authored text alone.
TEST_F(PanelsTest, EachScreenSetsItsTitleWhenItShows) {
    const struct {
        int order;
        const char* title;
    } cases[] = {{1, "MAIN MENU"}, {2, "CAR SELECTION"}, {3, "MODE SELECTION"}, {4, "LEVEL SELECTION"}, {0, "as authored"},
                 {5, "as authored"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        sky::GameObject* bar = child(nullptr, "Title Bar", false);
        auto* label = child(bar, "Title")->addComponent<sky::Text>();
        label->text = "as authored";
        auto* top = bar->addComponent<TopBar>();
        top->menuTitle = label;
        top->menuOrder = c.order;
        bar->setActive(true);
        EXPECT_EQ(label->text, c.title);
    }
}

TEST_F(PanelsTest, AModeOpensItsPanelAndIsStoredWhateverItIs) {
    sky::GameObject* selection = child(nullptr, "Mode Selection");
    auto* modes = selection->addComponent<GameModes>();
    sky::GameObject* classic = child(nullptr, "Classic Levels", false);
    sky::GameObject* ramp = child(nullptr, "Ramp Levels", false);
    // Panels are listed in the order of modeIndex, so "Ramp" picks the second entry. A list that
    // is too short means a missing panel, as with Gravity below.
    modes->levelSelection = {classic, ramp};
    modes->SelectMode("Ramp");
    EXPECT_TRUE(ramp->activeSelf());
    EXPECT_FALSE(classic->activeSelf());
    EXPECT_FALSE(selection->activeSelf());
    EXPECT_EQ(store->getString("ModeSelected", ""), "Ramp");

    selection->setActive(true);
    // The choice is stored and the selection closed even though no panel can open; the gap is only
    // logged.
    modes->SelectMode("Gravity");  // this scene has no Gravity panel
    EXPECT_FALSE(selection->activeSelf());
    EXPECT_EQ(store->getString("ModeSelected", ""), "Gravity");
    EXPECT_TRUE(sky::Log::contains("no level panel for Gravity"));
    // Mode names match by exact case, and -1 stands for an unknown one.
    EXPECT_EQ(GameModes::modeIndex("classic"), -1);
    EXPECT_EQ(GameModes::modeIndex("Survival"), 2);
}

// The crate is the control: it falls onto the same surface under the same conditions, and only the
// tag differs, so its constraints must stay untouched.
TEST_F(PanelsTest, ACarThatLandsOnTheShowroomSurfaceCannotMoveAlongZ) {
    sky::GameObject* floor = child(nullptr, "Floor");
    floor->transform().setLocalScale({10, 1, 10});
    floor->addComponent<sky::BoxCollider>();
    floor->addComponent<CarSelectionRamp>();

    auto body = [&](const char* name, const char* tag, float x) {
        sky::GameObject* root = child(nullptr, name);
        root->setTag(tag);
        root->transform().setPosition({x, 2, 0});
        auto* rb = root->addComponent<sky::Rigidbody>();
        // The collider sits on a child while the tag and the rigidbody are on the root, so the
        // surface has to get from the collider it touches to the body that owns it.
        sky::GameObject* part = child(root, "Body");
        part->addComponent<sky::BoxCollider>();
        return rb;
    };
    sky::Rigidbody* car = body("Car", "Car", -2);
    sky::Rigidbody* crate = body("Crate", "Untagged", 2);
    // Both bodies start at height 2, and a second and a half leaves them time to fall and touch
    // the floor.
    run(1.5);
    EXPECT_EQ(car->constraints(), sky::RigidbodyConstraints::FreezePositionZ);
    EXPECT_EQ(crate->constraints(), sky::RigidbodyConstraints::None);
}

TEST_F(PanelsTest, TheCarLeavesTheKeyboardHalfASecondInAndASceneWithoutACarIsFine) {
    auto* settings = child(nullptr, "Car Settings")->addComponent<CarSettings>();
    // 27 frames, then 6 more: 0.45 s and 0.55 s lie on either side of the half-second delay.
    run(0.45);
    EXPECT_FALSE(sky::Log::contains("CarSettings: no car"));
    run(0.1);
    EXPECT_TRUE(sky::Log::contains("CarSettings: no car (tag \"Car\") in the scene"));

    sky::GameObject* car = child(nullptr, "Player");
    car->setTag("Car");
    auto* keys = car->addComponent<sky::VehicleKeyboardInput>();
    // Added once the car exists, so its own half second starts here: the keyboard is still on
    // after 27 frames and off after 36.
    auto* later = child(nullptr, "Car Settings 2")->addComponent<CarSettings>();
    run(0.45);
    EXPECT_TRUE(keys->enabled());
    run(0.15);
    EXPECT_EQ(later->car_.get(), car);
    EXPECT_FALSE(keys->enabled());
    // The absent component is reported, but it doesn't stop the keyboard from being switched off.
    EXPECT_TRUE(sky::Log::contains("CarSettings: the car has no MobileInputGet"));
    // The first CarSettings looked for a car just once; one that appears later is not picked up.
    EXPECT_FALSE(settings->car_);
}

}  // namespace
}  // namespace fetest
