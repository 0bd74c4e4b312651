// The boot's choice of the first scene, and the loading canvas: its bar, its frozen-game
// case and its failures.
#include <fstream>
#include <vector>

#include "FrontendFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "game/frontend/LoadingScreen.h"

using namespace stunts;

namespace fetest {
namespace {
using nlohmann::json;

// Provides three scenes whose build indices the tests rely on: 0 boot, 1 menu, 2 first run.
class LoadingTest : public FrontendTest {
protected:
    void SetUp() override {
        engine.writeScene(0, "Boot", {{"objects", json::array({{{"name", "Splash"}, {"components", json::array({{{"type", "Splash"}}})}}})}});
        engine.writeScene(1, "Main Menu", {{"objects", json::array()}});
        engine.writeScene(2, "First Run", {{"objects", json::array()}});
        // The game's real canvas is copied in, so the tests also cover how its slider is hooked
        // up.
        std::ifstream in(std::filesystem::path(SKYWAY_ASSETS_DIR) / "resources" / "loading screen canvas.json");
        engine.writeResource("loading screen canvas", json::parse(in));
    }
    int activeIndex() const { return sky::SceneManager::activeScene().buildIndex(); }
    // Returns null when no canvas is up, which the tests use to tell before, during and after a
    // load.
    LoadingScreen* canvas() const { return sky::GameObject::findObjectOfType<LoadingScreen>(); }
};

// A stored 1 alone leads to the menu. A missing key and the values 0, 2 and -1 lead to scene 2, so
// the test is for equality with 1, not for non-zero.
TEST_F(LoadingTest, TheBootGoesToTheMenuOnlyAfterAFinishedFirstRun) {
    struct Case {
        const char* what;
        bool set;
        int isFirstTime;
        int target;
    } cases[] = {{"fresh install", false, 0, 2}, {"first run finished", true, 1, 1}, {"stored 0", true, 0, 2},
                 {"stored 2", true, 2, 2}, {"stored -1", true, -1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store lives through the whole loop, so the value of the previous case has to go
        // first.
        store->deleteKey("IsFirstTime");
        if (c.set) store->setInt("IsFirstTime", c.isFirstTime);
        ASSERT_TRUE(sky::SceneManager::loadSceneNow(0));
        double start = sky::Time::time();
        // Stops just short of the 2 s wait, when neither canvas nor switch may have happened;
        // single frames then find the moment the canvas appears, with a cap of 10.
        run(1.95);
        EXPECT_EQ(activeIndex(), 0);
        EXPECT_EQ(canvas(), nullptr);
        int waited = 0;
        while (!canvas() && waited < 10) frames(1), ++waited;
        ASSERT_NE(canvas(), nullptr);
        EXPECT_NEAR(sky::Time::time() - start, 2.0, 0.04);
        frames(3);
        EXPECT_EQ(activeIndex(), c.target);
    }
}

TEST_F(LoadingTest, TheBarIsFullForAFrameBeforeTheSwitch) {
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(1));
    ASSERT_TRUE(LoadingScreen::loadThroughCanvas(2));
    std::vector<float> seen;
    // The bar is read before each frame, giving 0 and then 1. The index check ends the loop once
    // the scene changes, before a canvas that is gone could be dereferenced.
    for (int i = 0; i < 10 && activeIndex() == 1; ++i) {
        seen.push_back(canvas()->slider->value());
        frames(1);
    }
    EXPECT_EQ(activeIndex(), 2);
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(canvas(), nullptr);  // it went with the old scene
}

TEST_F(LoadingTest, ALoadFromAFrozenGameStillCompletes) {
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(2));
    // With the time scale at 0 game time stands still, so this load would never finish if it
    // waited on scaled time.
    sky::Time::setTimeScale(0);
    ASSERT_TRUE(LoadingScreen::loadThroughCanvas(1));
    frames(3);
    EXPECT_EQ(activeIndex(), 1);
}

TEST_F(LoadingTest, AFailedLoadKeepsTheCanvasUpAndSaysWhichIndex) {
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(1));
    // The fixture has scenes 0 to 2, so index 42 can't load; the bar must then stay at 0 and not
    // show a full load.
    ASSERT_TRUE(LoadingScreen::loadThroughCanvas(42));
    frames(3);
    EXPECT_EQ(activeIndex(), 1);
    ASSERT_NE(canvas(), nullptr);
    EXPECT_EQ(canvas()->slider->value(), 0.0f);
    EXPECT_TRUE(sky::Log::contains("Scene with build index 42 couldn't be loaded"));
    EXPECT_TRUE(sky::Log::contains("Loading screen: build index 42 failed to load"));
}

TEST_F(LoadingTest, WithoutTheTemplateNothingIsLoaded) {
    std::filesystem::remove(engine.assets() / "resources" / "loading screen canvas.json");
    // Without this a template cached earlier could still be found after its file is deleted.
    sky::Resources::clearCache();
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(1));
    EXPECT_FALSE(LoadingScreen::loadThroughCanvas(2));
    // A few frames run so that a load started despite the false result would show up as a changed
    // scene.
    frames(3);
    EXPECT_EQ(activeIndex(), 1);
    EXPECT_TRUE(sky::Log::contains("No \"loading screen canvas\" template: build index 2 is not loaded"));
}

}  // namespace
}  // namespace fetest
