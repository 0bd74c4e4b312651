// The achievement ladder through the menu's panel and the pause panel's copy, with the
// task counters set in the store: every task of the table, collect and skip paying once,
// tier completion and its gem popup, the end of the ladder, and damaged stored values.
#include "game/career_support/CareerFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenu.h"
#include "game/vehicle/AchievementManager.h"

namespace careertest {
namespace {

// Plays the mission ladder from the outside: a test seeds the key-value store, loads a scene, then
// reads labels and presses buttons found by their path in the panel. The rows below supply the
// expected text, counter key, target and payout, and the fixture's helpers turn a slot number from
// 0 to 2 into the UI objects of that slot. A counter written while the panel is open calls for
// openPanel before its label is read. Outcomes are checked both on screen and in the store, so a
// panel that shows a payout without booking it fails too.
struct Task {
    const char* statement;
    const char* counter;
    int target;
    int reward;
};

// The ladder as the player reads it, tier by tier (descriptions with their trailing blanks).
const std::vector<Task> kLadder = {
    {"Complete Time Trial Mission (Easy)", "TimeTrialEasy", 2, 2000},
    {"Complete Stunt Mission", "Stunt", 2, 2000},
    {"Earn Total Cash", "EarnCash", 50000, 3000},
    {"Complete Time Trial Mission (Medium)", "TimeTrialMedium", 2, 3500},
    {"Complete Stunt Mission", "Stunt", 4, 3000},
    {"Collect Crystal Diamonds", "CollectCrystal", 10, 2500},
    {"Rate Game", "RateGame", 1, 3000},
    {"Share Game", "ShareLink", 1, 3000},
    {"Like Our FaceBook Page ", "LikeFacebook", 1, 2000},
    {"Unlock More Cars ", "VehiclePurchase", 2, 3500},
    {"Complete Drift Score", "TotalDrift", 500, 3000},
    {"Cover Distance in Air ", "JumpDistance", 500, 4000},
    {"Collect Crystal Diamonds", "CollectCrystal", 15, 4000},
    {"Unlock More Cars ", "VehiclePurchase", 4, 4000},
    {"Complete Drift Score", "TotalDrift", 2000, 4000},
    {"Complete Time Trial Mission (Hard)", "TimeTrialHard", 2, 4000},
    {"Complete Stunt Mission", "Stunt", 6, 4000},
    {"Earn Total Cash", "EarnCash", 75000, 5000},
    {"Complete Drift Score", "TotalDrift", 5000, 6000},
    {"Cover Distance By Drifting ", "DriftDistance", 25000, 6000},
    {"Repair your car", "CarRepaired", 30, 5000},
    {"Complete Total Stunt Score", "StuntScore", 10000, 6000},
    {"Collect Checkpoints During Mission ", "CollectCheckpoint", 100, 6000},
    {"Earn Total Cash", "EarnCash", 100000, 6000},
    {"Cover Distance in Air ", "JumpDistance", 5000, 6000},
    {"Complete Drift Score", "TotalDrift", 35000, 8000},
    {"Complete Total Stunt Score", "StuntScore", 80000, 8000},
    {"Earn Total Cash", "EarnCash", 150000, 8000},
    {"Complete Total Stunt Score", "StuntScore", 500000, 10000},
    {"Cover Distance in Air ", "JumpDistance", 250000, 10000},
};
// Shown in all three slots at tier 10. Its target of 700 lies far below the 35000 drift that tier
// 8 already asked for, so it is a closing task and not a further step up.
const Task kEndTask = {"Complete Drift Score", "TotalDrift", 700, 2000};

class AchievementTest : public CareerTest {
protected:
    // Keys a test needs at load time, such as "Gems" or "TierNo", are written before this call, so
    // returningPlayer has to leave them as they are.
    void openMenu() {
        returningPlayer();
        load(1);
        openPanel();
    }
    // Shows the panel again, as the player does: every slot rebuilds from the store.
    void openPanel() {
        MainMenu* m = sky::GameObject::findObjectOfType<MainMenu>();
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(m);
        // The panel is closed only if it is showing. On the first opening after a load there may
        // be nothing to close.
        if (panel() && panel()->activeSelf()) m->achieveBackbtn_();
        m->achievementbtn_();
        frames(1);
    }
    sky::GameObject* panel() { return object("Main Menu/Achievement Panel"); }
    // A path that leads nowhere comes back as "<no path>" text, so the comparison fails with the
    // missing name in its message and nothing is dereferenced.
    std::string label(const std::string& path) {
        sky::GameObject* g = panel()->findDescendant(path);
        if (!g) g = object("Main Menu/Achievement Panel/" + path);
        return g ? g->getComponent<sky::Text>()->text : "<no " + path + ">";
    }
    // Searching by slot number and part keeps the slots apart: each has its own "Collect" and
    // "Skip", and the popups hold buttons of the same names. Gives null when the part does not
    // exist.
    sky::GameObject* slotPart(int slot, const char* part) {
        sky::Transform* t = panel()->transform().find(std::to_string(slot) + "/" + part);
        return t ? &t->gameObject() : nullptr;
    }
    sky::GameObject* popup(const char* name) { return panel()->findDescendant(name); }
    // Presses a button the way the player can: only while it is shown and interactable.
    bool press(sky::GameObject* g) {
        // A missing object, a hidden one and a disabled button all give false, which is how the
        // tests state that an action is not on offer.
        if (!g || !g->activeInHierarchy()) return false;
        auto* b = g->getComponent<sky::Button>();
        if (!b || !b->interactable) return false;
        b->press();
        frames(1);
        return true;
    }
    bool collect(int slot) { return press(slotPart(slot, "Collect")); }
    // Skipping takes two presses: the slot's own button brings up the popup, and the button of the
    // same name inside the popup confirms. False if either press is refused.
    bool skip(int slot) {
        if (!press(slotPart(slot, "Skip"))) return false;
        return press(popup("Skip Popup")->findDescendant("Skip"));
    }
    bool gemPopupShown() { return active(popup("Gem Popup")); }
    bool takeGems() { return press(popup("Gem Popup")->findDescendant("Collect")); }
    int coins() { return store->getInt("Coins", 0); }
    int gems() { return store->getInt("Gems", 0); }
    float fill() { return object("Main Menu/Achievement Panel/Tier Bar/Fill")->getComponent<sky::Image>()->fillAmount(); }
    // The counter is a float but is shown as a whole number, and it is not capped at the target: a
    // value of 97500 against 75000 must read "97500/75000".
    void expectSlotShows(int slot, const Task& t, float value) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_EQ(label(std::to_string(slot) + "/Title"), t.statement);
        EXPECT_EQ(label(std::to_string(slot) + "/Reward"), std::to_string(t.reward) + " $");
        EXPECT_EQ(label(std::to_string(slot) + "/Progress"), std::to_string((long)std::lround(value)) + "/" + std::to_string(t.target));
    }
};

// The store has no counters yet, so each open slot offers a skip but neither a collect button nor
// a done mark.
TEST_F(AchievementTest, AFreshInstallShowsTierZeroWithItsProgress) {
    openMenu();
    EXPECT_EQ(label("Tier"), "Mission Set : 0");
    for (int s = 0; s < 3; ++s) {
        expectSlotShows(s, kLadder[s], 0);
        EXPECT_FALSE(active(slotPart(s, "Collect")));
        EXPECT_TRUE(active(slotPart(s, "Skip")));
        EXPECT_FALSE(active(slotPart(s, "Done")));
    }
    EXPECT_FLOAT_EQ(fill(), 0.0f);
    EXPECT_FALSE(gemPopupShown());
}

// Tier 0 to 10 with the counters set in the store: each task shows its row, pays its
// reward once into "Coins" and "EarnCash", and each tier pays its 6 gems once; the tier
// with a skipped task (the share task, which nothing counts) pays none.
TEST_F(AchievementTest, TheWholeLadderWalksFromTierZeroToTheEnd) {
    openMenu();
    for (int tier = 0; tier < 10; ++tier) {
        SCOPED_TRACE("tier " + std::to_string(tier));
        openPanel();
        ASSERT_EQ(label("Tier"), "Mission Set : " + std::to_string(tier));
        const bool skipTier = tier == 2;
        for (int s = 0; s < 3; ++s) {
            // Three rows make a tier: tier 5, slot 1 is row 16, the third "Stunt" task with target
            // 6.
            const Task& t = kLadder[tier * 3 + s];
            SCOPED_TRACE(t.statement);
            if (skipTier && s == 1) {
                expectSlotShows(s, t, 0);
                // Grants just the price of one skip. The check after the second attempt then shows
                // that a refused skip costs nothing.
                store->setInt("Gems", gems() + 3);
                const int before = gems(), cash = coins();
                ASSERT_TRUE(skip(s));
                EXPECT_EQ(gems(), before - 3);
                EXPECT_EQ(coins(), cash);
                EXPECT_FALSE(skip(s)) << "a done slot has no skip button";
                EXPECT_EQ(gems(), before - 3);
                continue;
            }
            // Raised to the target but never lowered, because tasks share counters and payouts
            // feed "EarnCash" themselves. It is lifted to 50000 in tier 0; with the rewards since
            // then it stands at 97500 when tier 5 asks for 75000, and it must stay there.
            float value = std::max(store->getFloat(t.counter, 0), (float)t.target);
            store->setFloat(t.counter, value);
            openPanel();
            expectSlotShows(s, t, value);
            // Both balances are read after the panel is rebuilt, so the differences below contain
            // the payout alone.
            const int cash = coins();
            const float earned = store->getFloat("EarnCash", 0);
            ASSERT_TRUE(collect(s));
            EXPECT_EQ(coins(), cash + t.reward);
            EXPECT_FLOAT_EQ(store->getFloat("EarnCash", 0), earned + t.reward);
            EXPECT_EQ(sky::GameObject::findObjectOfType<MainMenu>()->coinsText->text, std::to_string(coins())) << "the coin label";
            // Left out for the third slot, since collecting it moves the ladder on and clears the
            // slot flags. The bar grows by 0.33 per finished slot: 0.33 after the first, 0.66
            // after the second.
            if (s < 2) {
                EXPECT_FALSE(collect(s)) << "collected twice";
                EXPECT_EQ(coins(), cash + t.reward);
                EXPECT_TRUE(active(slotPart(s, "Done")));
                EXPECT_NEAR(fill(), 0.33f * (s + 1), 1e-4f);
            }
        }
        // The third slot completes the tier.
        EXPECT_EQ(store->getInt("TierNo", 0), tier + 1);
        // A skip sets this key to 1. Left standing after tier 2, it would carry the mark into tier
        // 3, where the gem popup is expected again.
        EXPECT_EQ(store->getInt("Skip", 0), 0);
        // The slot flags are cleared together with the tier change; otherwise the next tier would
        // open with its slots already done.
        for (int s = 0; s < 3; ++s) EXPECT_EQ(store->getInt("Achievement" + std::to_string(s), 0), 0);
        EXPECT_EQ(gemPopupShown(), !skipTier);
        const int before = gems();
        if (!skipTier) {
            ASSERT_TRUE(takeGems());
            EXPECT_EQ(gems(), before + 6);
            // Taking the gems must also put the popup away, so a second press finds no button to
            // use.
            EXPECT_FALSE(takeGems());
        }
        EXPECT_EQ(gems(), skipTier ? before : before + 6);
    }

    // Tier 10: the same closing task in all three slots; finishing it pays once.
    openPanel();
    EXPECT_EQ(label("Tier"), "Mission Set : 10");
    // Brings the counter down from the 35000 left by tier 8, so that the slots show exactly
    // "700/700".
    store->setFloat("TotalDrift", 700);
    openPanel();
    for (int s = 0; s < 3; ++s) expectSlotShows(s, kEndTask, 700);
    // All three slots must be collected here too before the gems are offered.
    for (int s = 0; s < 3; ++s) ASSERT_TRUE(collect(s));
    // The tier number stops at 10. The slots are not reset this time, and their done marks are
    // what keeps the task from paying again after a reload.
    EXPECT_EQ(store->getInt("TierNo", 0), 10);
    ASSERT_TRUE(gemPopupShown());
    const int before = gems();
    ASSERT_TRUE(takeGems());
    EXPECT_EQ(gems(), before + 6);

    // Coming back to the menu later offers nothing more.
    load(1);
    openPanel();
    // Extra frames give a popup that opens late the chance to show itself before its absence is
    // checked.
    frames(2);
    EXPECT_FALSE(gemPopupShown());
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(active(slotPart(s, "Done")));
    EXPECT_EQ(gems(), before + 6);
}

// The price is guarded in two places, by the disabled confirm button and inside skipButton itself,
// and both are tried with two gems, one short of enough.
TEST_F(AchievementTest, SkippingNeedsThreeGemsAndTheConfirmIsDisabledWithFewer) {
    store->setInt("Gems", 2);
    openMenu();
    // The slot's own button still works with too few gems; only the confirm button inside the
    // popup is disabled.
    ASSERT_TRUE(press(slotPart(0, "Skip")));
    sky::GameObject* confirm = popup("Skip Popup")->findDescendant("Skip");
    EXPECT_TRUE(active(confirm));
    EXPECT_FALSE(confirm->getComponent<sky::Button>()->interactable);
    // Even called directly, the skip does nothing without the gems.
    sky::GameObject::findObjectOfType<AchievementManager>()->skipButton();
    EXPECT_EQ(gems(), 2);
    EXPECT_EQ(store->getInt("Achievement0", 0), 0);
    ASSERT_TRUE(press(popup("Skip Popup")->findDescendant("Cancel")));
    // Cancelling makes the confirm button usable again, so one refusal does not block a later
    // skip.
    EXPECT_TRUE(confirm->getComponent<sky::Button>()->interactable);

    // Exactly three is the smallest amount that works, and it leaves a balance of 0.
    store->setInt("Gems", 3);
    ASSERT_TRUE(skip(0));
    EXPECT_EQ(gems(), 0);
    EXPECT_EQ(store->getInt("Skip", 0), 1);
    EXPECT_TRUE(active(slotPart(0, "Done")));
    EXPECT_FALSE(active(popup("Skip Popup")));
}

TEST_F(AchievementTest, AnUnreachedTaskCannotBeCollectedByCallingItDirectly) {
    openMenu();
    // One short of the target of 2 for slot 1 in tier 0.
    store->setFloat("Stunt", 1);
    sky::GameObject* slot = object("Main Menu/Achievement Panel/1");
    // Sent straight to the slot, because press() would already refuse the hidden button and the
    // slot's own check would never run.
    slot->sendMessage("collectbtn_");
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(store->getInt("Achievement1", 0), 0);
    EXPECT_TRUE(sky::Log::contains("is not reached yet"));
}

// Damaged stored values read as the nearest valid state, say so in the log, and pay
// nothing twice.
TEST_F(AchievementTest, BadStoredValuesShowTheNearestValidState) {
    struct Case {
        // A label for the trace, the write that damages the store, the tier the panel must fall
        // back to and the text expected in the log.
        const char* what;
        std::function<void(sky::KeyValueStore&)> set;
        int tierShown;
        std::string log;
    };
    const std::vector<Case> cases = {
        {"tier below 0", [](sky::KeyValueStore& s) { s.setInt("TierNo", -4); }, 0, "\"TierNo\" holds -4"},
        {"tier above 10", [](sky::KeyValueStore& s) { s.setInt("TierNo", 14); }, 10, "\"TierNo\" holds 14"},
        {"tier stored as text", [](sky::KeyValueStore& s) { s.setString("TierNo", "3"); }, 3, "\"TierNo\" is not stored as a whole number"},
        {"tier stored as float", [](sky::KeyValueStore& s) { s.setFloat("TierNo", 2.0f); }, 2, "\"TierNo\" is not stored as a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the log and deleting the key for each case means that a message or value left
        // by the case before cannot satisfy this one.
        sky::Log::clear();
        store->deleteKey("TierNo");
        c.set(*store);
        openMenu();
        EXPECT_EQ(label("Tier"), "Mission Set : " + std::to_string(c.tierShown));
        // Tier 3 starts at row 9. Tier 10 would start at row 30, past the end of the 30 rows, so
        // its title comes from the closing task.
        EXPECT_EQ(label("0/Title"), c.tierShown < 10 ? kLadder[c.tierShown * 3].statement : kEndTask.statement);
        EXPECT_TRUE(sky::Log::contains(c.log)) << c.log;
    }
    store->setInt("TierNo", 0);

    // A slot flag of 5 is a done slot: it shows done and pays nothing more.
    store->setInt("Achievement0", 5);
    // The task is reached, so only the slot flag can hold back the payout.
    store->setFloat("TimeTrialEasy", 2);
    openMenu();
    EXPECT_TRUE(active(slotPart(0, "Done")));
    EXPECT_FALSE(collect(0));
    object("Main Menu/Achievement Panel/0")->sendMessage("collectbtn_");
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(sky::Log::contains("\"Achievement0\" holds 5"));

    // A counter stored as a whole number counts as that number, and pays once.
    store->setInt("Stunt", 2);
    openPanel();
    EXPECT_EQ(label("1/Progress"), "2/2");
    EXPECT_TRUE(collect(1));
    EXPECT_FALSE(collect(1));
    // This is slot 1's reward alone; slot 0 has added nothing.
    EXPECT_EQ(coins(), 2000);
    EXPECT_TRUE(sky::Log::contains("\"Stunt\" is not stored as a number of its kind"));
}

// In this copy a done mark means reached, not collected: "4/4" is marked although its slot was
// never paid, "3/10" is not, and the coins stay at 0.
TEST_F(AchievementTest, ThePausePanelCopyShowsTheTierAndMarksAReachedTaskBeforeItIsCollected) {
    returningPlayer();
    // Written before the level loads, so the copy finds them when it starts. Tier 1 covers rows 3
    // to 5 of the ladder.
    store->setInt("TierNo", 1);
    store->setFloat("Stunt", 4);
    store->setFloat("CollectCrystal", 3);
    load(3);
    sky::GameObject* pause = hud("Pause Panel");
    ASSERT_TRUE(pause);
    // Shows the panel directly, without going through the game's pause button.
    pause->setActive(true);
    frames(1);
    sky::GameObject* copy = pause->findDescendant("Achievements");
    ASSERT_TRUE(copy && active(copy));
    auto txt = [&](const std::string& p) { return copy->transform().find(p)->gameObject().getComponent<sky::Text>()->text; };
    EXPECT_EQ(txt("0/Title"), "Complete Time Trial Mission (Medium)");
    EXPECT_EQ(txt("1/Title"), "Complete Stunt Mission");
    EXPECT_EQ(txt("1/Progress"), "4/4");
    EXPECT_EQ(txt("2/Progress"), "3/10");
    EXPECT_EQ(txt("2/Reward"), "2500 $");
    EXPECT_FALSE(copy->transform().find("0/Done")->gameObject().activeSelf());
    EXPECT_TRUE(copy->transform().find("1/Done")->gameObject().activeSelf());
    EXPECT_FALSE(copy->transform().find("2/Done")->gameObject().activeSelf());
    EXPECT_EQ(store->getInt("Coins", 0), 0);
}

}  // namespace
}  // namespace careertest
