/*
 * Checks the values the game keeps or looks up by name: the table of modes and its level
 * numbering, the mode chosen by the player, the tool that writes preferences, and the fixed keys
 * and links. Tests that touch stored values run on StoreFixture, which makes a new store current
 * before each one, and the game code reaches it that way. The others need no store.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/state/Constant.h"
#include "game/state/EditorManagerScript.h"
#include "game/state/ModeLookup.h"

using namespace stunts;

namespace {
// The directory is declared before the store, so it exists when the store opens its file and
// outlives the store on the way out.
struct StoreFixture : ::testing::Test {
    skytest::TempDir dir;
    sky::KeyValueStore store{dir.path() / "prefs.db"};
    void SetUp() override {
        // Keeps refused numbers off the console; they are still recorded, and Log::contains finds
        // them.
        sky::Log::setEcho(false);
        sky::KeyValueStore::setCurrent(&store);
    }
    // Runs before the store member is destroyed, so the current pointer is never left dangling.
    void TearDown() override { sky::KeyValueStore::setCurrent(nullptr); }
};
}  // namespace

TEST(ModeLookup, TableAndUnknownNames) {
    struct Case {
        const char* mode;
        int value, limit;
        bool known;
    } cases[] = {{"Classic", 0, 25, true}, {"Ramp", 25, 35, true}, {"Survival", 35, 45, true},
                 {"Gravity", 45, 55, true}, {"classic", -1, -1, false}, {"", -1, -1, false}, {"Free", -1, -1, false}};
    for (const Case& c : cases) {
        // Set afresh for each case, so -1 after the call shows that an unknown name left both
        // numbers alone. Names must match in case.
        int v = -1, l = -1;
        EXPECT_EQ(ModeLookup::apply(c.mode, v, l), c.known) << c.mode;
        EXPECT_EQ(v, c.value) << c.mode;
        EXPECT_EQ(l, c.limit) << c.mode;
    }
}

TEST(ModeLookup, LevelNumbering) {
    // Button "30" in Ramp: build index 32, level 5 of the mode; Gravity's last level is 57 -> 10.
    EXPECT_EQ(ModeLookup::buildIndexOfLevel(30), 32);
    // The mode's start and the offset of 2 both come off: 32 - 25 - 2 = 5, and 57 - 45 - 2 = 10.
    EXPECT_EQ(ModeLookup::levelNumberInMode(32, 25), 5);
    EXPECT_EQ(ModeLookup::levelNumberInMode(57, 45), 10);
    EXPECT_EQ(ModeLookup::unlockKey("Ramp"), "LevelCompletedRamp");
}

TEST_F(StoreFixture, StoredModeOnlyOnceChosen) {
    int v = 7, l = 9;
    EXPECT_FALSE(ModeLookup::applyStored(v, l));  // nothing chosen yet: numbers stay
    EXPECT_EQ(v, 7);
    store.setString("ModeSelected", "Gravity");
    EXPECT_TRUE(ModeLookup::applyStored(v, l));
    EXPECT_EQ(l, 55);
}

TEST_F(StoreFixture, SetPlayerPrefTypesAndBadNumbers) {
    EditorManagerScript tool;
    struct Case {
        const char* key;
        const char* value;
        DataType type;
        bool stored;
    } cases[] = {{"Coins", "500", DataType::int_, true},      {"A", "-12", DataType::int_, true},
                 {"B", "12abc", DataType::int_, false},       {"C", "99999999999", DataType::int_, false},
                 {"D", "", DataType::int_, false},            {"E", "2.5", DataType::float_, true},
                 {"F", "abc", DataType::float_, false},       {"G", "hello world", DataType::string_, true},
                 {"H", "5", DataType::None, false}};
    for (const Case& c : cases) {
        tool.playerPrefSetting = {c.key, c.value, c.type};
        tool.SetPlayerPref();
        // Each key is used once in a new store, so a missing key means the value was refused
        // outright: trailing letters, a number too big for int, empty text or type None.
        EXPECT_EQ(store.hasKey(c.key), c.stored) << c.key << "=" << c.value;
    }
    EXPECT_EQ(store.getInt("Coins", 0), 500);
    EXPECT_EQ(store.getInt("A", 0), -12);
    EXPECT_FLOAT_EQ(store.getFloat("E", 0), 2.5f);
    EXPECT_EQ(store.getString("G", ""), "hello world");
    EXPECT_TRUE(sky::Log::contains("\"12abc\" is not a whole number"));
}

TEST(Constant, LinksComeFromTheSettings) {
    EXPECT_EQ(Constant::levelCompleted, "LevelCompleted");
    EXPECT_EQ(Constant::SoundVolume, "Sound");
    EXPECT_EQ(Constant::AndriodBanner, "AndriodBanner");
    EXPECT_FALSE(Constant::m_PrivacyPolicy().empty());
    // Searching backward from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(Constant::m_PrivacyPolicy().rfind("https://", 0), 0u);
    EXPECT_TRUE(Constant::m_RateUS().empty());
}
