/*
 * Exercises the key-value store through its public calls, each test on a prefs.db in its own
 * temporary folder. Many tests write in an inner scope, let the store close there, and open the
 * file again to check what reached the disk. That scope is needed, because a file already open in
 * one store refuses a second one. The remaining tests cover typed reads and their defaults, the
 * current-store pointer and the errors thrown on opening.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/TestSupport.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

using sky::KeyValueStore;

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { sky::Log::setEcho(false); }
    std::filesystem::path file() const { return dir.path() / "prefs.db"; }
    // GoogleTest builds a new fixture object for each test, so no file carries over. As a member,
    // the folder also outlives the stores local to a test body.
    skytest::TempDir dir;
};

TEST_F(KeyValueStoreTest, MissingKeyOrOtherTypeGivesTheDefault) {
    KeyValueStore store(file());
    EXPECT_EQ(store.getInt("absent", 7), 7);
    EXPECT_EQ(store.getFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("absent", "none"), "none");
    EXPECT_FALSE(store.hasKey("absent"));

    store.setInt("i", 3);
    store.setFloat("f", 1.5f);
    store.setString("s", "12");
    // The second round shows that reading a key as the wrong type neither converts nor removes the
    // stored value.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(store.getInt("i", -1), 3);
        EXPECT_EQ(store.getFloat("i", -1.0f), -1.0f);
        EXPECT_EQ(store.getString("i", "d"), "d");
        EXPECT_EQ(store.getFloat("f", -1.0f), 1.5f);
        EXPECT_EQ(store.getInt("f", -1), -1);
        EXPECT_EQ(store.getString("f", "d"), "d");
        EXPECT_EQ(store.getString("s", "d"), "12");
        EXPECT_EQ(store.getInt("s", -1), -1);  // a string that looks like a number stays a string
        EXPECT_EQ(store.getFloat("s", -1.0f), -1.0f);
    }

    // A key written with another type takes that type.
    store.setString("i", "now text");
    // The old integer 3 must be gone too, not left beside the new string.
    EXPECT_EQ(store.getInt("i", -1), -1);
    EXPECT_EQ(store.getString("i"), "now text");
}

TEST_F(KeyValueStoreTest, KeysAreCaseSensitive) {
    KeyValueStore store(file());
    store.setInt("Coins", 1);
    store.setInt("coins", 2);
    EXPECT_EQ(store.getInt("Coins"), 1);
    EXPECT_EQ(store.getInt("coins"), 2);
    EXPECT_FALSE(store.hasKey("COINS"));
}

TEST_F(KeyValueStoreTest, ValuesSurviveCloseAndReopenBitExact) {
    // Negative zero equals zero under ==, and a denormal can be flushed to zero, so these values
    // are compared by their bits after the reopen.
    const float floats[] = {0.0f, -0.0f, 1e-42f /* denormal */, std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::infinity(), 0.1f};
    const std::string big(100000, 'x');
    {
        KeyValueStore store(file());
        store.setInt("min", std::numeric_limits<int32_t>::min());
        store.setInt("max", std::numeric_limits<int32_t>::max());
        for (size_t n = 0; n < std::size(floats); ++n) store.setFloat("f" + std::to_string(n), floats[n]);
        // NaN never equals itself, so it is kept out of the array and checked with isnan; its
        // exact bits are not compared.
        store.setFloat("nan", std::nanf(""));
        store.setString("big", big);
        store.setString("empty", "");
        store.setInt("gone", 5);
        store.deleteKey("gone");
        store.setInt("changed", 1);
        store.setInt("changed", 2);
        store.deleteKey("never there");  // no-op
    }
    KeyValueStore store(file());
    EXPECT_EQ(store.getInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.getInt("max"), std::numeric_limits<int32_t>::max());
    // The default 9.0f is not among the stored values, so a lost key cannot pass as a match.
    for (size_t n = 0; n < std::size(floats); ++n)
        EXPECT_EQ(std::bit_cast<uint32_t>(store.getFloat("f" + std::to_string(n), 9.0f)),
                  std::bit_cast<uint32_t>(floats[n]))
            << "float " << n;
    EXPECT_TRUE(std::isnan(store.getFloat("nan")));
    EXPECT_EQ(store.getString("big"), big);
    EXPECT_TRUE(store.hasKey("empty"));
    // An empty string is a stored value and not an absent one, so the default must not replace it.
    EXPECT_EQ(store.getString("empty", "default"), "");
    EXPECT_FALSE(store.hasKey("gone"));
    EXPECT_EQ(store.getInt("gone", -1), -1);
    EXPECT_EQ(store.getInt("changed"), 2);
}

TEST_F(KeyValueStoreTest, SaveCheckpointsAndKeepsEverything) {
    {
        KeyValueStore store(file());
        for (int i = 0; i < 200; ++i) store.setInt("k" + std::to_string(i), i);
        store.save();
        // Checked while the store is still open: save must leave the log present but empty.
        // file_size throws if the -wal does not exist.
        EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(file().string() + "-wal")), 0u);
        // Written after the checkpoint, so it shows that the store keeps working and that a normal
        // close is enough to keep this value.
        store.setInt("after save", 1);
    }
    KeyValueStore store(file());
    EXPECT_EQ(store.getInt("k199"), 199);
    EXPECT_EQ(store.getInt("after save"), 1);
}

TEST_F(KeyValueStoreTest, OddKeysAndValuesRoundTrip) {
    std::string allBytes;
    // Starts at 1, so the string holds 255 different bytes and no null byte.
    for (int c = 1; c < 256; ++c) allBytes += static_cast<char>(c);
    const std::string cases[] = {
        "",
        "it's",
        "say \"hi\"",
        "'); DROP TABLE kv; --",
        "back\\slash % _ ?1 :name @x $y",
        "Ünïcødé 車 🚗",
        "\xff\xfe not utf-8 \xc3",
        "line\nbreak\ttab\r",
        allBytes,
    };
    {
        KeyValueStore store(file());
        int n = 0;
        for (const std::string& text : cases) {
            store.setString(text, text + "|value");
            // Each text makes two keys, itself and "int" plus itself, so the empty text is tested
            // as the key "" and as "int". n ties each integer to its place in the list.
            store.setInt("int" + text, n++);
        }
        for (const std::string& text : cases) EXPECT_EQ(store.getString(text), text + "|value");
    }
    KeyValueStore store(file());
    int n = 0;
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(store.hasKey(text));
        EXPECT_EQ(store.getString(text), text + "|value");
        EXPECT_EQ(store.getInt("int" + text, -1), n++);
    }
    // Differs from a stored key by one trailing space, so a lookup that trims or matches loosely
    // would fail here.
    EXPECT_FALSE(store.hasKey("'); DROP TABLE kv; -- "));
}

TEST_F(KeyValueStoreTest, TwoThreadsWritingAtOnceLoseNothing) {
    {
        KeyValueStore store(file());
        // The prefixes give each thread its own keys, so a read straight after a write must return
        // that same i whatever the other thread does.
        auto writer = [&store](const std::string& prefix) {
            for (int i = 0; i < 300; ++i) {
                store.setInt(prefix + std::to_string(i), i);
                EXPECT_EQ(store.getInt(prefix + std::to_string(i), -1), i);
            }
        };
        std::thread a(writer, "a");
        std::thread b(writer, "b");
        // Both threads use the store by reference and must finish before the scope destroys it.
        a.join();
        b.join();
    }
    KeyValueStore store(file());
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(store.getInt("a" + std::to_string(i), -1), i);
        EXPECT_EQ(store.getInt("b" + std::to_string(i), -1), i);
    }
}

TEST_F(KeyValueStoreTest, CurrentIsClearedWhenItsStoreGoes) {
    {
        KeyValueStore store(file());
        // Nothing resets the pointer by hand, so the store's own destruction has to clear it.
        KeyValueStore::setCurrent(&store);
        EXPECT_EQ(KeyValueStore::current(), &store);
    }
    EXPECT_EQ(KeyValueStore::current(), nullptr);
}

TEST_F(KeyValueStoreTest, UnwritableFolderThrowsNamingThePath) {
    // A regular file stands where the folder should be. Unlike missing write permission, this
    // stops even a superuser from creating anything below it.
    const auto blocker = dir.path() / "not a folder";
    std::ofstream(blocker) << "x";
    const auto path = blocker / "prefs.db";
    try {
        KeyValueStore store(path);
        FAIL() << "opened a store under a file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(blocker.string()), std::string::npos) << e.what();
    }
}

TEST_F(KeyValueStoreTest, SecondOpenOfAFileInUseThrows) {
    KeyValueStore first(file());
    first.setInt("mine", 1);
    try {
        // Opening must fail while first holds the file, and the message must name the path. The
        // calls after the catch show that the failed attempt left first readable and writable.
        KeyValueStore second(file());
        FAIL() << "two stores opened one file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file().string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(first.getInt("mine"), 1);
    first.setInt("mine", 2);
    EXPECT_EQ(first.getInt("mine"), 2);
}

}  // namespace
