// The level-complete and level-failed popups: payout, unlock, double payout, next,
// restart and home.
#include "game/career_support/CareerFixture.h"

#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/level/LevelComplete.h"
#include "game/level/LevelFailed.h"

namespace careertest {
namespace {

// Checks what the end-of-level popups do to the stored progress and to the clock. Each test seeds
// the store with a mode and a selected level, loads a scene, and calls LevelComplete() or
// LevelFailed() on the game manager directly instead of driving to the finish. It then presses a
// popup button or calls its handler, and reads the outcome from the store, the HUD, the log or the
// active scene. A win freezes time, and the scene changes set off by Next and Restart show only
// after further frames.
class LevelResultsTest : public CareerTest {
protected:
    LevelComplete& complete() { return *hud("Level Complete")->getComponent<LevelComplete>(); }
    std::string rewardText() { return hud("Reward")->getComponent<sky::Text>()->text; }
};

// Levels are counted from build index 2: a selected index of 40 is global level 38, and with 35
// levels ahead of Survival that is level 3 of the mode. The counter holds the highest open level
// of the mode, so it moves only when the two numbers are equal.
struct WinCase {
    const char* mode;
    int counterBefore;
    int levelSelected;
    int counterAfter;
};

TEST_F(LevelResultsTest, AWinPaysEveryTimeAndOpensTheNextLevelOnlyFromTheHighestOpenOne) {
    const WinCase cases[] = {
        {"Classic", 2, 4, 3},    // level 2 was the highest open one
        {"Classic", 5, 4, 5},    // a replay opens nothing
        {"Classic", 25, 27, 25}, // the last Classic level: clamped to the mode's limit
        {"Ramp", 10, 37, 11},    // the clamp is the global limit 35, not the mode's 10 levels
        {"Survival", 4, 40, 4},  // level 3 of the mode with 4 open
        {"Survival", 4, 41, 5},  // level 4 of the mode with 4 open
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.levelSelected));
        // The scene loaded below is 3 for every row, so the differing results come from the stored
        // mode and selection and not from the scene that is running.
        returningPlayer(c.mode, c.levelSelected);
        store->setInt(std::string("LevelCompleted") + c.mode, c.counterBefore);
        // Starting from 100 and not from zero shows that the 2000 is added to the balance and does
        // not replace it: 100 + 2000 = 2100.
        store->setInt("Coins", 100);
        load(3);
        gm().LevelComplete();
        EXPECT_EQ(store->getInt(std::string("LevelCompleted") + c.mode, 1), c.counterAfter);
        EXPECT_EQ(store->getInt("Coins", 0), 2100);
        EXPECT_EQ(rewardText(), "2000");
        EXPECT_EQ(sky::Time::timeScale(), 0.0f);
        EXPECT_TRUE(active(hud("Next Button")));
    }
}

TEST_F(LevelResultsTest, AFreshCounterReadsOneSoWinningTheFirstLevelOpensTheSecond) {
    // Index 48 is global level 46, the first of Gravity (48 - 2 - 45 = 1). No counter is stored,
    // so the win has to compare with a default of 1 before it can write 2.
    returningPlayer("Gravity", 48);
    load(48);
    gm().LevelComplete();
    EXPECT_EQ(store->getInt("LevelCompletedGravity", 0), 2);
}

TEST_F(LevelResultsTest, TheDoublePayoutPaysOnceMoreAndHidesItsButton) {
    returningPlayer("Classic", 4);
    store->setInt("LevelCompletedClassic", 2);
    store->setInt("Coins", 0);
    load(3);
    gm().LevelComplete();
    EXPECT_EQ(store->getInt("Coins", 0), 2000);
    complete().Reward2X();
    EXPECT_EQ(store->getInt("Coins", 0), 4000);
    EXPECT_EQ(rewardText(), "4000");
    EXPECT_FALSE(active(hud("Double Button")));
    // The counter went from 2 to 3 with the win; doubling the coins must not open a further level.
    EXPECT_EQ(store->getInt("LevelCompletedClassic", 0), 3);
}

TEST_F(LevelResultsTest, TheDoublePayoutComesThroughAWatchedVideo) {
    returningPlayer("Classic", 3);
    startAds();
    load(3);
    ASSERT_TRUE(waitForVideo());
    gm().LevelComplete();
    ASSERT_TRUE(sky::Ui::click(*hud("Double Button")));
    ASSERT_TRUE(sky::AdsOverlay::isShowing());
    // The overlay is stepped frame by frame with a cap of 200, so a video that never ends fails
    // the checks below and does not hang the run. The frames after it leave time for the reward to
    // be handed out.
    for (int i = 0; i < 200 && sky::AdsOverlay::isShowing(); ++i) frames(1);
    frames(3);
    EXPECT_EQ(store->getInt("Coins", 0), 4000);
    EXPECT_EQ(rewardText(), "4000");
    EXPECT_FALSE(active(hud("Double Button")));
}

TEST_F(LevelResultsTest, TheLastCareerLevelHasNoNextButton) {
    returningPlayer("Gravity", 57);
    // Scene 57 is built by the level generator; any career scene serves as build index 57.
    sky::SceneManager::loadSceneFile(std::filesystem::path(SKYWAY_ASSETS_DIR) / "scenes/levels/level_46.json", "Level 55", 57);
    frames(1);
    gm().LevelComplete();
    EXPECT_FALSE(active(hud("Next Button")));
    // Index 57 is level 10 of Gravity, while the missing counter reads as 1, so nothing is
    // written. hasKey() is used because a read with a default could not tell a missing counter
    // from a stored one.
    EXPECT_FALSE(store->hasKey("LevelCompletedGravity")) << "level 10 is not the highest open one";
}

TEST_F(LevelResultsTest, NextGoesOneOnAndStopsAtTheModesLastLevel) {
    struct Step {
        int selected, limit, next;
    };
    // The result is selected + 1, capped at limit + 2 because indices run two ahead of level
    // numbers: with limit 25, 26 gives 27 and 27 stays at 27. The last step shows the lower bound:
    // -3 + 1 is raised to 1.
    for (Step s : {Step{4, 25, 5}, Step{26, 25, 27}, Step{27, 25, 27}, Step{36, 35, 37}, Step{37, 35, 37},
                   Step{57, 55, 57}, Step{-3, 25, 1}})
        EXPECT_EQ(LevelComplete::nextLevelIndex(s.selected, s.limit), s.next) << s.selected;

    returningPlayer("Classic", 2);
    load(3);
    gm().LevelComplete();
    sky::Log::clear();
    ASSERT_TRUE(sky::Ui::click(*hud("Next Button")));
    // The win had stopped the clock, so the button has to start it again, or the next level would
    // begin frozen.
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
    EXPECT_EQ(store->getInt("LevelSelected", 0), 3);
    EXPECT_TRUE(sky::Log::contains("Level Selected Is : 2"));
    EXPECT_TRUE(sky::Log::contains("Level Selected Is after: 3"));
    frames(2);
    EXPECT_EQ(sky::SceneManager::activeScene().buildIndex(), 3);
    EXPECT_FALSE(active(hud("Level Complete"))) << "the next level starts with fresh popups";
}

TEST_F(LevelResultsTest, RestartReloadsTheLevelAndHomeLeavesUnfrozen) {
    returningPlayer("Classic", 3);
    load(3);
    // A restart loads the same scene, so the build index cannot show that anything happened; a new
    // instance id of the manager can.
    uint64_t before = gm().instanceId();
    gm().LevelComplete();
    ASSERT_TRUE(sky::Ui::click(*hud("Level Complete")->findDescendant("Restart Button")));
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
    frames(2);
    EXPECT_NE(gm().instanceId(), before);
    EXPECT_EQ(store->getInt("Coins", 0), 2000);

    gm().LevelComplete();
    sky::Log::clear();
    ASSERT_TRUE(sky::Ui::click(*hud("Level Complete")->findDescendant("Home Button")));
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
    // Home may go through the loading screen or load the menu index at once, and either way out is
    // accepted.
    EXPECT_TRUE(sky::Log::contains("loading build index 1 directly") || sky::GameObject::find("loading screen canvas(Clone)"));
}

TEST_F(LevelResultsTest, TheFailedPopupRestartsWithoutStoppingTime) {
    returningPlayer("Classic", 3);
    load(3);
    uint64_t before = gm().instanceId();
    gm().LevelFailed();
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
    ASSERT_TRUE(sky::Ui::click(*hud("Level Failed")->findDescendant("Restart Button")));
    frames(2);
    EXPECT_NE(gm().instanceId(), before);
    EXPECT_FALSE(active(hud("Level Failed")));
}

}  // namespace
}  // namespace careertest
