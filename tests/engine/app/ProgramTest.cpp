// The program as a player or a script runs it: a signal ends a scenario or an autopilot
// run after the frame it came in, with the summary line and status 128 + the signal;
// scenario files that are not scenarios and numbers out of range are refused by name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

// The list of environment variables, which a program has to declare for itself. It is handed to
// the child so that the child runs in the same environment as the tests.
extern char** environ;

namespace {
using namespace std::chrono_literals;

// What a test can know of a finished run: how it ended, and everything it wrote to stdout and
// stderr, in one string.
struct ProgramRun {
    int status = -1;  // exit status, or 128 + the signal that ended it
    std::string output;
};

// Starts the program with stdout and stderr into `log`.
pid_t start(const std::vector<std::string>& args, const std::filesystem::path& log) {
    std::vector<std::string> all = {SKYWAY_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // posix_spawn takes pointers to writable characters and a null at the end. The pointers lead
    // into the strings of `all`, so that vector must not change from here on.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    // The actions run in the order they are added. O_TRUNC empties the log first, so several runs
    // may share one folder without seeing each other's output.
    posix_spawn_file_actions_addopen(&io, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must come after the open, as it copies descriptor 1. Both streams then share one file
    // position and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&io, 1, 2);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno. A failed start is passed on as
    // -1.
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&io);
    return pid;
}

// Waits at most `limit` (a guard against a hung run, not a speed target).
ProgramRun finish(pid_t pid, const std::filesystem::path& log, std::chrono::seconds limit) {
    ProgramRun r;
    auto until = std::chrono::steady_clock::now() + limit;
    int raw = 0;
    // With WNOHANG, waitpid gives 0 as long as the child runs, and the loop looks again every 10
    // ms.
    while (waitpid(pid, &raw, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            // After SIGKILL a blocking wait is short. It collects the child and fills in `raw`, so
            // the status becomes 128 + 9 = 137.
            waitpid(pid, &raw, 0);
            r.output = "(still running after the limit; killed)\n";
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    // SIGTERM is 15, so a program killed by it and one that exits with 143 by itself give the same
    // status. The summary lines in the output tell the tests that the program handled the signal.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    std::ifstream in(log);
    // Read only once the child has ended, so nothing it wrote is missing. It is appended, which
    // keeps the note about a killed run in front.
    r.output += std::string(std::istreambuf_iterator<char>(in), {});
    return r;
}

ProgramRun runToEnd(const std::vector<std::string>& args, const skytest::TempDir& dir) {
    pid_t pid = start(args, dir.path() / "out.log");
    return finish(pid, dir.path() / "out.log", 120s);
}

// The run is past start-up (its signal handlers are in) once its store file exists.
void waitForStore(const std::filesystem::path& data, std::chrono::milliseconds more = 300ms) {
    // Looks up to 3000 times, 1 ms apart, and then goes on in either case. The extra wait
    // afterwards lets the run get from start-up into its actual work.
    for (int i = 0; i < 3000 && !std::filesystem::exists(data / "prefs.db"); ++i) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(more);
}

TEST(Program, ASignalEndsAScenarioWithItsSummaryLine) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        // A new folder for each signal. With a shared one, the store file of the first run would
        // end the wait of the second before its handlers are in.
        skytest::TempDir dir;
        std::ofstream(dir.path() / "long.scn") << "load 0\nrun 86400\nexpect scene 0\n";
        const auto data = dir.path() / "data";
        pid_t pid = start({"--headless", "--data-dir", data.string(), "--scenario", (dir.path() / "long.scn").string()},
                          dir.path() / "out.log");
        // Checked before any kill: with a pid of -1, kill would signal every process the user may
        // reach.
        ASSERT_GT(pid, 0);
        waitForStore(data);
        kill(pid, sig);
        ProgramRun r = finish(pid, dir.path() / "out.log", 60s);
        EXPECT_EQ(r.status, 128 + sig) << r.output;
        EXPECT_NE(r.output.find(std::string("long.scn:2: stopped by ") + (sig == SIGTERM ? "SIGTERM" : "SIGINT")),
                  std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("0 passed, 1 failed\n"), std::string::npos) << r.output;
    }
}

TEST(Program, ASignalEndsAnAutopilotRunWithItsResultLine) {
    skytest::TempDir dir;
    const auto data = dir.path() / "data";
    // Small frames make the drive long in frames; the signal comes early in it, at the
    // latest while the car drives.
    pid_t pid = start({"--headless", "--data-dir", data.string(), "--seed", "1", "--scene", "3", "--autopilot",
                       "--frame-dt", "0.002"},
                      dir.path() / "out.log");
    ASSERT_GT(pid, 0);
    // Only 20 ms more instead of the usual 300, so that the drive is not over before the signal
    // comes.
    waitForStore(data, 20ms);
    kill(pid, SIGTERM);
    ProgramRun r = finish(pid, dir.path() / "out.log", 60s);
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.output;
    EXPECT_NE(r.output.find("autopilot: Level 1 (Classic): "), std::string::npos) << r.output;
    // The result line is printed for a stopped drive too. Only the absence of "finished in" shows
    // that the car had not arrived.
    EXPECT_EQ(r.output.find("finished in"), std::string::npos) << "stopped before the finish\n" << r.output;
    EXPECT_NE(r.output.find("skyway: stopped by SIGTERM after "), std::string::npos) << r.output;
}

TEST(Program, ScenarioFilesThatAreNoScenariosAreRefused) {
    skytest::TempDir dir;
    const auto big = dir.path() / "big.scn";
    // Creates the empty file, since resize_file needs one that exists. 17u << 20 is 17 MiB, one
    // more than the limit.
    std::ofstream(big).close();
    std::filesystem::resize_file(big, 17u << 20);  // a sparse 17 MiB file
    struct Case {
        std::string file, message;
    };
    // Each path exists, so the refusal is about its kind or size. Reading /dev/zero would never
    // come to an end, so it has to be turned away before its content is read.
    for (const Case& c : {Case{dir.path().string(), "is a folder, not a scenario file"},
                          Case{"/dev/zero", "is not a regular file"},
                          Case{big.string(), "is 17 MiB; a scenario file may hold at most 16 MiB"}}) {
        SCOPED_TRACE(c.file);
        ProgramRun r = runToEnd({"--headless", "--data-dir", (dir.path() / "data").string(), "--scenario", c.file}, dir);
        EXPECT_EQ(r.status, 1) << r.output;
        // The message has the file name and no line number, as no line of it was run.
        EXPECT_NE(r.output.find(c.file + ": " + c.message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("0 passed, 1 failed"), std::string::npos) << r.output;
    }
}

TEST(Program, NumbersOutOfRangeNameTheirArgument) {
    skytest::TempDir dir;
    // Five bad lines and a good one. All five are expected in the output of a single run, so the
    // first bad line must not hide the others.
    std::ofstream(dir.path() / "numbers.scn") << "run -5\nframes -3\nrun 1e308\nframes 99999999999\n"
                                                 "store set int Coins 99999999999\nrun 0.1\n";
    ProgramRun r = runToEnd({"--headless", "--data-dir", (dir.path() / "data").string(), "--scenario",
                      (dir.path() / "numbers.scn").string()},
                     dir);
    EXPECT_EQ(r.status, 1) << r.output;
    // Arguments are counted after the command word: in "store set int Coins 99999999999" the
    // number is the fourth. The two upper limits agree at 60 frames a second, as 86400 * 60 =
    // 5184000.
    for (const char* m : {":1: run -5: run: argument 1 (\"-5\") must be a number from 0 to 86400",
                          ":2: frames -3: frames: argument 1 (\"-3\") must be a whole number from 0 to 5184000",
                          ":3: run 1e308: run: argument 1 (\"1e308\") must be a number from 0 to 86400",
                          ":4: frames 99999999999: frames: argument 1 (\"99999999999\") must be a whole number",
                          ":5: store set int Coins 99999999999: store: argument 4 (\"99999999999\") must be a whole "
                          "number from -2147483648 to 2147483647"})
        EXPECT_NE(r.output.find(m), std::string::npos) << m << "\n" << r.output;

    // Bad command lines, each with the start of the message expected for it. The last two depend
    // on a combination: mission 3 is accepted but tier 3 is not, and a mission without the
    // autopilot is refused whatever its number.
    for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--frames", "-3"}, "--frames needs a whole number from 0 to"},
             {{"--scene", "99999999999"}, "--scene: the build index 99999999999 is out of range"},
             {{"--width", "1000000"}, "--width needs a whole number from 1 to 16384"},
             {{"--autopilot", "--mission", "-1"}, "--mission needs a mission index (0 or more)"},
             {{"--autopilot", "--mission", "3", "--tier", "3"}, "--tier needs 0, 1 or 2"},
             {{"--mission", "3"}, "--mission is driven by the autopilot: add --autopilot"}}) {
        ProgramRun bad = runToEnd(args, dir);
        // Wrong arguments end with status 2, while a scenario that fails or is refused ends with
        // 1.
        EXPECT_EQ(bad.status, 2) << bad.output;
        EXPECT_NE(bad.output.find("skyway: " + message), std::string::npos) << bad.output;
    }
}

}  // namespace
