// What the store tells the player when the file cannot be written: a read-only file is
// named as such, and a full disk is reported once (not once a write) while the values
// keep serving from memory and reach the file once there is room again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "support/TestSupport.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using sky::KeyValueStore;

// Opens `file` as a user that may not write it and returns the error text ("" if it opened).
// Run in a child: as root the file would be writable whatever its mode.
std::string openAsOtherUser(const fs::path& file) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        std::string message;
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) message = "cannot drop privileges";
        if (message.empty()) {
            try {
                KeyValueStore store(file);
            } catch (const std::exception& e) {
                message = e.what();
            }
        }
        if (write(pipeFds[1], message.data(), message.size()) < 0) _exit(2);
        _exit(0);
    }
    close(pipeFds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

TEST(KeyValueStoreMessages, AReadOnlyFileIsNamedReadOnly) {
    skytest::TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    {
        KeyValueStore store(file);
        store.setInt("Coins", 5);
    }
    chmod(dir.path().c_str(), 0755);
    chmod(file.c_str(), 0444);
    const std::string error = openAsOtherUser(file);
    EXPECT_NE(error.find("prefs.db is read-only: " + file.string()), std::string::npos) << error;
    EXPECT_EQ(error.find("disk I/O error"), std::string::npos) << error;
    chmod(file.c_str(), 0644);
    KeyValueStore again(file);
    EXPECT_EQ(again.getInt("Coins", 0), 5);
}

TEST(KeyValueStoreMessages, AFullDiskIsReportedOnceAndTheValuesKeepServing) {
    sky::Log::setEcho(false);
    sky::Log::clear();
    skytest::TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    {
        KeyValueStore store(file);
        store.setInt("Coins", 1);
        store.limitFilePages(1);  // no room for one page more
        const std::string big(8000, 'x');
        for (int i = 0; i < 50; ++i) {
            EXPECT_NO_THROW(store.setString("Note" + std::to_string(i), big));
            EXPECT_NO_THROW(store.setInt("Coins", 100 + i));
        }
        EXPECT_EQ(store.getInt("Coins", 0), 149);
        EXPECT_EQ(store.getString("Note49", ""), big);
        EXPECT_GT(store.unsavedCount(), 0u);
        int reports = 0;
        for (const std::string& line : sky::Log::lines()) reports += line.find("the disk is full") != std::string::npos;
        EXPECT_EQ(reports, 1) << "one report, not one a write";
        EXPECT_TRUE(sky::Log::contains("prefs.db: the disk is full; "));

        // Room again: the next write takes the waiting values with it.
        store.limitFilePages(100000);
        store.setInt("Gems", 3);
        EXPECT_EQ(store.unsavedCount(), 0u);
    }
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.getInt("Coins", 0), 149);
    EXPECT_EQ(reopened.getInt("Gems", 0), 3);
    EXPECT_EQ(reopened.getString("Note49", "").size(), 8000u);
}

}  // namespace
