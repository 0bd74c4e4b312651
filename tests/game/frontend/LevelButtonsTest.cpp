// Level buttons (open or locked from the stored counters, and the start of a level) and
// the career level screen's two pages.
#include <fstream>
#include <string>

#include "FrontendFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/input/Input.h"
#include "game/frontend/LevelScreen.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/LevelSelection.h"

using namespace stunts;

namespace fetest {
namespace {
using nlohmann::json;

// Makes level buttons in code in an empty scene. Their state is decided from the store by the time
// the first frame has run, so a test stores the mode and counter, creates the button, runs a frame
// and only then asks isOpen.
class LevelButtonTest : public FrontendTest {
protected:
    void SetUp() override { emptyScene(); }
    // The order of the children matters: isOpen reads Face as child 0 and Lock as child 1. The
    // lock starts hidden, so a locked button shows that the component has really switched it on.
    sky::GameObject* levelButton(const std::string& name, bool lockOverride = false, int sceneOffset = 0) {
        sky::GameObject* b = child(nullptr, name);
        b->addComponent<sky::Button>();
        auto* l = b->addComponent<LevelSelection>();
        l->_Lock = lockOverride;
        l->modeValue = sceneOffset;
        child(b, "Face");
        child(b, "Lock", false);
        return b;
    }
    // Also checks that the three signs of the state agree: a usable button shows no lock, and a
    // locked one hides its face as well. The checks are not fatal, so the caller still gets a
    // result to compare.
    static bool isOpen(sky::GameObject* b) {
        bool interactable = b->getComponent<sky::Button>()->interactable;
        bool lockShown = b->child(1)->activeSelf();
        EXPECT_EQ(interactable, !lockShown) << b->name();
        if (!interactable) {
            EXPECT_FALSE(b->child(0)->activeSelf()) << b->name();
        }
        return interactable;
    }
};

// Each mode counts from its own first button, and a missing counter opens just that one. Ramp
// starts at 26, so 26 is open and 27 locked; Survival starts at 36, so a counter of 4 opens up to
// 39; Gravity starts at 46, so 10 reaches 55. The lock override opens button 50 without a counter.
TEST_F(LevelButtonTest, OpenExactlyTheFirstLevelsOfTheModeCounter) {
    struct Case {
        const char* mode;
        int counter;  // 0: not stored
        const char* button;
        bool lockOverride;
        bool open;
    } cases[] = {
        {"Ramp", 0, "26", false, true},      {"Ramp", 0, "27", false, false},   {"Classic", 3, "1", false, true},
        {"Classic", 3, "3", false, true},    {"Classic", 3, "4", false, false}, {"Survival", 4, "39", false, true},
        {"Survival", 4, "40", false, false}, {"Gravity", 0, "50", true, true},  {"Gravity", 10, "55", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.counter) + " button " + c.button);
        store->setString("ModeSelected", c.mode);
        // Makes a counter of 0 mean a missing key, whatever an earlier case stored for the same
        // mode.
        store->deleteKey(std::string("LevelCompleted") + c.mode);
        if (c.counter) store->setInt(std::string("LevelCompleted") + c.mode, c.counter);
        sky::GameObject* b = levelButton(c.button, c.lockOverride);
        frames(1);
        EXPECT_EQ(isOpen(b), c.open);
    }
}

// For a mode outside the known four, the offset set on the button is subtracted from its number:
// 15 - 10 = 5 is within the counter of 5, while 16 - 10 = 6 is beyond it.
TEST_F(LevelButtonTest, AnUnknownModeKeepsTheSceneOffsetAndItsOwnCounter) {
    store->setString("ModeSelected", "Arcade");
    store->setInt("LevelCompletedArcade", 5);
    sky::GameObject* open = levelButton("15", false, 10);
    sky::GameObject* locked = levelButton("16", false, 10);
    frames(1);
    EXPECT_EQ(open->getComponent<LevelSelection>()->modeValue, 10);
    EXPECT_TRUE(isOpen(open));
    EXPECT_FALSE(isOpen(locked));
}

TEST_F(LevelButtonTest, AButtonNotNamedByANumberStaysLocked) {
    sky::GameObject* b = levelButton("Bonus");
    frames(1);
    EXPECT_FALSE(isOpen(b));
    EXPECT_TRUE(sky::Log::contains("Level button \"Bonus\" is not named by a level number; it stays locked"));
    // Called directly, past the disabled button, to show that LevelChange itself refuses a name
    // without a number and stores nothing.
    b->getComponent<LevelSelection>()->LevelChange();
    EXPECT_FALSE(store->hasKey("LevelSelected"));
}

TEST_F(LevelButtonTest, PressingButton30InRampStartsBuildIndex32) {
    // The target scene has to exist for the load to succeed; an empty one is enough, since only
    // its build index is checked.
    engine.writeScene(32, "Level 30", {{"objects", json::array()}});
    // The test runs without the shipped assets, so the real loading canvas is copied into its own
    // resources under the name the code asks for.
    std::ifstream in(std::filesystem::path(SKYWAY_ASSETS_DIR) / "resources" / "loading screen canvas.json");
    engine.writeResource("loading screen canvas", json::parse(in));
    store->setString("ModeSelected", "Ramp");
    sky::GameObject* b = levelButton("30");
    frames(1);
    // The direct call doesn't depend on the lock: no Ramp counter is stored, so only button 26
    // would be open to a press.
    b->getComponent<LevelSelection>()->LevelChange();
    EXPECT_EQ(store->getInt("LevelSelected", 0), 32);
    frames(3);
    EXPECT_EQ(sky::SceneManager::activeScene().buildIndex(), 32);
}

// With ten buttons the pages are uneven: indices 0 to 7 on the first, 8 and 9 on the second. The
// shortage is logged, and paging must stop at the end of the container instead of reaching for
// sixteen.
TEST_F(LevelButtonTest, AShortContainerPagesWhatItHas) {
    sky::GameObject* container = child(nullptr, "Level Buttons");
    for (int i = 1; i <= 10; ++i) child(container, std::to_string(i), i <= 8);
    auto* screen = child(nullptr, "Level Screen")->addComponent<LevelScreen>();
    screen->levelButtons = container;
    frames(1);
    EXPECT_TRUE(sky::Log::contains("the level container needs 16 buttons, it has 10"));
    screen->Next();
    EXPECT_FALSE(container->child(0)->activeSelf());
    EXPECT_TRUE(container->child(9)->activeSelf());
    screen->Previous();
    EXPECT_TRUE(container->child(7)->activeSelf());
    EXPECT_FALSE(container->child(8)->activeSelf());
}

// Uses the shipped level screen. The build list must be in place before the scene can be loaded by
// name, and the pointer to the screen holds only as long as that scene stays loaded.
class LevelScreenTest : public FrontendTest {
protected:
    void SetUp() override {
        useShippedAssets();
        ASSERT_TRUE(sky::SceneManager::loadSceneNow("Level Selection"));
        frames(1);
        screen = object("Level Screen").getComponent<LevelScreen>();
    }
    LevelScreen* screen = nullptr;
};

TEST_F(LevelScreenTest, TwoPagesOfEightDrivenThroughTheAnimatorState) {
    ASSERT_EQ(screen->buttons.size(), 16u);
    auto* anim = object("Canvas/Level Buttons").getComponent<sky::Animator>();
    ASSERT_EQ(screen->anim.get(), anim);
    EXPECT_EQ(anim->currentStateName(), "Page 1");
    screen->Next();
    // The page change reaches the animator as the integer "State"; it needs a frame to follow the
    // transition before its state name can be checked.
    frames(1);
    EXPECT_EQ(anim->getInteger("State"), 2);
    EXPECT_EQ(anim->currentStateName(), "Page 2");
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(screen->buttons[i]->activeSelf());
        EXPECT_TRUE(screen->buttons[i + 8]->activeSelf());
    }
    screen->Previous();
    frames(1);
    EXPECT_EQ(anim->getInteger("State"), 1);
    EXPECT_EQ(anim->currentStateName(), "Page 1");
    EXPECT_TRUE(screen->buttons[0]->activeSelf());
    EXPECT_FALSE(screen->buttons[15]->activeSelf());
}

TEST_F(LevelScreenTest, TheBackKeyGoesHomeAndClicks) {
    EXPECT_TRUE(sky::Log::contains("Adsmanager is Null"));  // no ads object in a bare load
    auto* click = object("Level Screen").getComponent<sky::AudioSource>();
    // Sets the key by hand because pressBack runs two frames, and the click and the loading screen
    // are checked after the first. The menu itself becomes active within the three frames that
    // follow.
    sky::Input::setKey("escape", true);
    frames(1);
    sky::Input::setKey("escape", false);
    EXPECT_TRUE(click->isPlaying());
    EXPECT_NE(sky::GameObject::findObjectOfType<LoadingScreen>(), nullptr);
    frames(3);
    EXPECT_EQ(sky::SceneManager::activeScene().buildIndex(), 1);
}

}  // namespace
}  // namespace fetest
