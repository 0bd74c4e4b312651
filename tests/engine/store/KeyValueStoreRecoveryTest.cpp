// What the store does with files it did not cleanly write: a killed game, and files that
// are not a readable store at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using sky::KeyValueStore;

// Binary mode keeps each byte as stored. A path that cannot be opened gives an empty string, not
// an error.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The standard fixes the output of mt19937, so the same size and seed give the same bytes again.
// KeepsBothBadFiles relies on this to rebuild the expected content after the originals were moved.
std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// ASSERT_EQ returns from this helper only, so a calling test carries on after a failed open.
void runSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The prefix also matches sidecars moved along with a database. Directory order is unspecified, so
// the sort matters: "X" comes before "X-shm" and "X-wal", which makes front() the database itself.
std::vector<fs::path> movedAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

std::string keyFor(int i) { return "key" + std::to_string(i); }

// A forked child writes to the store and sends one byte through a pipe per finished write. The
// parent counts 10000 bytes, kills the child, then opens the same file and looks for each of those
// writes.
TEST(KeyValueStoreKill, NoCompletedWriteIsLostWhenTheGameIsKilled) {
    sky::Log::setEcho(false);
    skytest::TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    constexpr int kSignalled = 10000;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        try {
            KeyValueStore store(file);
            // Keeps writing past the last signalled write, so the kill lands mid-write.
            for (int i = 0;; ++i) {
                // The value types rotate with the index: i = 7 gives 7 % 3 = 1, so key7 holds the
                // float 7.5. Halves this small are exact in a float, so the later == check is
                // sound.
                if (i % 3 == 0) store.setInt(keyFor(i), i);
                if (i % 3 == 1) store.setFloat(keyFor(i), i + 0.5f);
                if (i % 3 == 2) store.setString(keyFor(i), "value " + std::to_string(i));
                // The byte goes out only after the set call returned, so each byte received stands
                // for a finished write. Past kSignalled nothing is sent, so a full pipe cannot
                // stall the writer before the kill.
                if (i < kSignalled && write(fds[1], "w", 1) != 1) _exit(3);
            }
        } catch (...) {
            // Leaving the catch block would let the child run the parent's half of the test. _exit
            // also skips the exit handlers inherited from the test program.
            _exit(2);
        }
    }
    // While the parent held its own write end open, read would never report end of file, and a
    // child that died early would hang the loop below.
    close(fds[1]);
    int completed = 0;
    char buffer[4096];
    while (completed < kSignalled) {
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        // One read can return many signals at once, so the byte count is added, not the number of
        // reads.
        completed += static_cast<int>(got);
    }
    // SIGKILL cannot be caught, so the child's store gets no chance to run its destructor.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_EQ(completed, kSignalled) << "the writer stopped early";
    // A child that left through _exit(2) or _exit(3) fails here, which keeps a writer error from
    // passing as a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    KeyValueStore store(file);
    int missing = 0;
    for (int i = 0; i < kSignalled; ++i) {
        // The default -1 equals no written value, since i starts at 0, so an absent key counts as
        // missing.
        const bool ok = (i % 3 == 0 && store.getInt(keyFor(i), -1) == i) ||
                        (i % 3 == 1 && store.getFloat(keyFor(i), -1.0f) == i + 0.5f) ||
                        (i % 3 == 2 && store.getString(keyFor(i)) == "value " + std::to_string(i));
        if (!ok) ++missing;
    }
    EXPECT_EQ(missing, 0);
    EXPECT_TRUE(movedAside(dir.path()).empty());
}

struct BadFile {
    const char* name;
    // A plain function pointer, so the lambdas in kBadFiles must not capture anything.
    void (*make)(const fs::path& file);
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }

// Leaves committed pages in the -wal only, as a crashed program would.
void makeForeignWalDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Without this setting, closing the last connection would checkpoint the log into the main
    // file and delete the -wal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE notes(body TEXT); "
                               "INSERT INTO notes VALUES('keep me');", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

const BadFile kBadFiles[] = {
    {"random bytes", [](const fs::path& file) { writeBytes(file, randomBytes(8192, 1)); }},
    {"random bytes with sidecars",
     [](const fs::path& file) {
         writeBytes(file, randomBytes(4096, 2));
         writeBytes(file.string() + "-wal", randomBytes(1000, 3));
         writeBytes(file.string() + "-shm", randomBytes(1000, 4));
     }},
    {"another program's database",
     [](const fs::path& file) { runSql(file, "CREATE TABLE scores(name TEXT, points INTEGER); "
                                              "INSERT INTO scores VALUES('ann', 10);"); }},
    {"another program's database with a pending WAL", makeForeignWalDatabase},
    {"a kv table of other columns",
     [](const fs::path& file) { runSql(file, "CREATE TABLE kv(name TEXT, data BLOB);"); }},
    {"a truncated store",
     [](const fs::path& file) {
         {
             // The inner scope closes the store before the cut. 3000 values of 100 bytes make at
             // least 300000 bytes, so halving the file removes real content.
             KeyValueStore store(file);
             for (int i = 0; i < 3000; ++i) store.setString(keyFor(i), std::string(100, 'v'));
         }
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
};

class KeyValueStoreBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(KeyValueStoreBadFile, IsMovedAsideWithItsBytesAndTheStoreStartsEmpty) {
    sky::Log::setEcho(false);
    skytest::TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    GetParam().make(file);
    // The bytes and the presence of sidecars are recorded before the store opens, because opening
    // is what moves them.
    const std::string original = readBytes(file);
    const bool hadWal = fs::exists(file.string() + "-wal");
    const bool hadShm = fs::exists(file.string() + "-shm");
    const std::string originalWal = hadWal ? readBytes(file.string() + "-wal") : "";
    // Messages logged while the bad file was made must not satisfy the log checks below.
    sky::Log::clear();

    {
        KeyValueStore store(file);
        // key0 is the first key of the truncated store, so this also shows that nothing was
        // salvaged from it.
        EXPECT_FALSE(store.hasKey(keyFor(0)));
        store.setInt("fresh", 1);
    }
    const auto moved = movedAside(dir.path());
    ASSERT_FALSE(moved.empty());
    const fs::path aside = moved.front();
    // Compared whole, without printing kilobytes of binary on a failure.
    EXPECT_TRUE(readBytes(aside) == original) << "the moved file's bytes changed";
    if (hadWal) {
        EXPECT_TRUE(readBytes(aside.string() + "-wal") == originalWal) << "the moved -wal's bytes changed";
    }
    // SQLite can rebuild the -shm index from the log, so only its presence is compared, not its
    // bytes.
    EXPECT_EQ(fs::exists(aside.string() + "-shm"), hadShm);
    EXPECT_TRUE(sky::Log::contains("error: store file " + file.string() + " is not a readable store"));
    EXPECT_TRUE(sky::Log::contains("moved it to " + aside.string()));

    // The new store is a healthy one: it reopens without another move.
    KeyValueStore store(file);
    EXPECT_EQ(store.getInt("fresh"), 1);
    EXPECT_EQ(movedAside(dir.path()).size(), moved.size());
}

INSTANTIATE_TEST_SUITE_P(Files, KeyValueStoreBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores: "a kv
                             // table of other columns" becomes "a_kv_table_of_other_columns".
                             // Names in kBadFiles must stay distinct after this.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(KeyValueStoreBadFileTwice, KeepsBothBadFiles) {
    sky::Log::setEcho(false);
    skytest::TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    for (unsigned seed = 1; seed <= 2; ++seed) {
        // The second pass overwrites the healthy store left by the first, so the two moves need
        // different target names.
        writeBytes(file, randomBytes(4096, seed));
        KeyValueStore store(file);
    }
    const auto moved = movedAside(dir.path());
    ASSERT_EQ(moved.size(), 2u);
    // Either order is accepted, so the test does not depend on how the suffixes sort.
    EXPECT_TRUE(readBytes(moved[0]) == randomBytes(4096, 1) || readBytes(moved[1]) == randomBytes(4096, 1));
    EXPECT_TRUE(readBytes(moved[0]) == randomBytes(4096, 2) || readBytes(moved[1]) == randomBytes(4096, 2));
}

TEST(KeyValueStoreEmptyFile, IsANewStoreNotACorruptOne) {
    sky::Log::setEcho(false);
    skytest::TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    // Writing no bytes still creates the file, with length zero.
    writeBytes(file, "");
    KeyValueStore store(file);
    store.setInt("a", 1);
    EXPECT_TRUE(movedAside(dir.path()).empty());
}

}  // namespace
