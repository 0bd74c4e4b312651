// The two back walks of the menu on a menu made of bare panels: the device back key
// (popups first, stops at the first match) and the top bar's back button (no popups,
// every test in turn).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/frontend/BackButtonInput.h"
#include "game/frontend/CarSelection.h"

using namespace stunts;

namespace fetest {
namespace {

// A bare asset that serves as a sprite. The tests compare icons by pointer, so the name is just a
// label.
struct Icon : sky::Asset {
    explicit Icon(const char* n) { setName(n); }
    const char* assetKind() const override { return "sprite"; }
};

using Panels = std::set<std::string>;

// The menu is reduced to empty objects looked up by short names. The root view starts active and
// the other panels inactive; a test sets a combination with show(), presses back, and compares the
// whole set of active panels.
class BackWalkTest : public FrontendTest {
protected:
    void SetUp() override {
        emptyScene();
        menu = child(nullptr, "Main Menu");
        cars = menu->addComponent<CarSelection>();
        panels["root"] = child(menu, "Root View");
        for (const char* n : {"car", "mode", "settings", "achievements", "quit", "rate", "coins", "cash", "classic",
                              "ramp", "survival", "gravity"})
            panels[n] = child(nullptr, n, false);
        sky::GameObject* keyObject = child(nullptr, "Back Key");
        input = keyObject->addComponent<BackButtonInput>();
        input->mainMenu = menu;
        input->carSelection = panels["car"];
        input->modeSelection = panels["mode"];
        input->settingPanel = panels["settings"];
        input->achievementPanel = panels["achievements"];
        input->quitPanel = panels["quit"];
        input->ratePopup = panels["rate"];
        input->moreCoinsPopUp = panels["coins"];
        input->moreCashPopUp = panels["cash"];
        // Filled in the order classic, ramp, survival, gravity from the same objects as the map,
        // so a change made through either is seen by both.
        for (const char* n : {"classic", "ramp", "survival", "gravity"}) input->levelSelection.emplace_back(panels[n]);
        icon = child(nullptr, "Icon")->addComponent<sky::Image>();
        input->backButtonImage = icon;
        input->back.asset = backIcon;
        input->quit.asset = quitIcon;
        frames(1);
    }

    // Sets panels both on and off, so a row doesn't depend on what the previous one left. The icon
    // is put back to "back" as well: a quit icon seen afterwards was set by the press.
    void show(const Panels& active) {
        for (auto& [name, g] : panels) g->setActive(active.count(name) > 0);
        icon->setSprite(backIcon);
    }
    // Uses each panel's own flag, not that of its parents, and returns a sorted set that can be
    // compared with the expected one directly.
    Panels shown() const {
        Panels out;
        for (const auto& [name, g] : panels)
            if (g->activeSelf()) out.insert(name);
        return out;
    }
    bool quitIconShown() const { return icon->sprite() == quitIcon; }

    sky::GameObject* menu = nullptr;
    CarSelection* cars = nullptr;
    BackButtonInput* input = nullptr;
    sky::Image* icon = nullptr;
    std::map<std::string, sky::GameObject*> panels;
    std::shared_ptr<Icon> backIcon = std::make_shared<Icon>("back"), quitIcon = std::make_shared<Icon>("quit");
};

// One row of a walk table. The set after the press is exact, so a panel opened or closed by
// mistake fails the row just as a missing change does.
struct Step {
    const char* what;
    Panels before, after;
    bool quitIcon;
};

// Rows with several panels open pin the priority. With root, rate and quit open, the popup closes
// and quit stays, although root with quit alone would close it. With the showroom and a level
// panel open, the level panel gives way to mode selection while the showroom stays, and the icon
// is not switched.
TEST_F(BackWalkTest, TheBackKeyTakesOneStepAndStopsAtTheFirstMatch) {
    const std::vector<Step> steps = {
        {"root, nothing open: quit panel opens", {"root"}, {"root", "quit"}, true},
        {"root, quit open: it closes", {"root", "quit"}, {"root"}, true},
        {"root with the rate popup: only the popup", {"root", "rate", "quit"}, {"root", "quit"}, false},
        {"root with both video offers: coins first", {"root", "coins", "cash"}, {"root", "cash"}, false},
        {"root with the cash offer", {"root", "cash"}, {"root"}, false},
        {"showroom with an offer: the offer", {"car", "coins"}, {"car"}, false},
        {"settings", {"settings"}, {"root"}, true},
        {"level panel over the showroom", {"car", "ramp"}, {"car", "mode"}, false},
        {"mode selection over the showroom", {"car", "mode"}, {"car"}, false},
        {"showroom", {"car"}, {"root"}, true},
        {"mode selection alone", {"mode"}, {"root"}, true},
        {"achievements", {"achievements"}, {"root"}, true},
        {"nothing at all: only the icon", {}, {}, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        show(s.before);
        // Calls the handler directly, so the table tests the walk itself; reading the key is
        // covered by the last test.
        input->backKeyPressed();
        EXPECT_EQ(shown(), s.after);
        EXPECT_EQ(quitIconShown(), s.quitIcon);
    }
}

// The rows differ from the device key where popups are open: root with the rate popup gains the
// quit panel and keeps the popup. The settings row shows that order matters: the press brings up
// the root view, but that must not make the same press toggle the quit panel as well.
TEST_F(BackWalkTest, TheTopBarButtonIgnoresPopupsAndRunsEveryTest) {
    const std::vector<Step> steps = {
        {"root with the rate popup: quit toggles, popup stays", {"root", "rate"}, {"root", "rate", "quit"}, true},
        {"root with a video offer: quit toggles", {"root", "coins", "quit"}, {"root", "coins"}, true},
        {"settings: closed, and the quit panel is left alone", {"settings"}, {"root"}, true},
        {"level panel over the showroom: stops early", {"car", "gravity"}, {"car", "mode"}, false},
        {"mode selection over the showroom: stops early", {"car", "mode"}, {"car"}, false},
        {"showroom", {"car"}, {"root"}, true},
        // Runs on past the first match: settings and achievements both close in one press.
        {"settings and achievements", {"settings", "achievements"}, {"root"}, true},
        {"showroom and achievements", {"car", "achievements"}, {"root"}, true},
        {"nothing at all", {}, {}, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        show(s.before);
        input->TopBarBack();
        EXPECT_EQ(shown(), s.after);
        EXPECT_EQ(quitIconShown(), s.quitIcon);
    }
}

TEST_F(BackWalkTest, LeavingTheShowroomSendsTheCameraToTheMenuPose) {
    // The camera is first sent to the showroom pose, so the menu pose checked below has to come
    // from the press.
    cars->CamPosition("CarSelection");
    show({"car"});
    pressBack();
    EXPECT_EQ(shown(), Panels{"root"});
    // The move is animated: the test checks that it has been started and where it is heading, not
    // that the camera has arrived.
    EXPECT_TRUE(cars->startAnim);
    EXPECT_NEAR(cars->targetPos.x, 223.97f, 1e-4);
    EXPECT_NEAR(cars->targetRot.y, 48.64365f, 1e-4);
}

// Two level panels are open at once, so closing must go through the whole list and not stop at the
// first active one.
TEST_F(BackWalkTest, LevelPanelsAreFoundAndClosedTogether) {
    show({"classic", "gravity"});
    EXPECT_TRUE(input->checkLevelSelection());
    input->OffLevelSelection();
    EXPECT_FALSE(input->checkLevelSelection());
    EXPECT_EQ(shown(), Panels{});
    // A panel that was destroyed is passed over.
    sky::GameObject* ramp = panels["ramp"];
    // Taken out of the map before it is destroyed, because show() and shown() dereference the
    // entries they find there. The input's own list still holds its entry for the panel, which is
    // the case being tested.
    panels.erase("ramp");
    sky::destroyImmediate(*ramp);
    EXPECT_FALSE(input->checkLevelSelection());
}

// Goes through the input state and the frame loop instead of calling the handler, so the polling
// of the key is covered too. The first five frames show that without the key nothing moves.
TEST_F(BackWalkTest, TheKeyHeldDownStepsOnceAndNothingWithoutIt) {
    show({"root"});
    frames(5);
    EXPECT_EQ(shown(), Panels{"root"});
    sky::Input::setKey("escape", true);
    frames(5);  // held: one step, not one a frame
    // The release gets a frame of its own, so the final check also shows that letting go of the
    // key takes no further step.
    sky::Input::setKey("escape", false);
    frames(1);
    EXPECT_EQ(shown(), (Panels{"root", "quit"}));
}

}  // namespace
}  // namespace fetest
