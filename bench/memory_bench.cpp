// Resident memory of the game as a player runs it: the `skyway` program itself, windowed at
// 1280x720 on the current display, the autopilot driving Classic level 1 at each quality
// ("Quality" 0 low, 1 medium, 2 high, the default; shadows on above low). The program is
// sampled while it drives (stopped for the moment of the reading): VmRSS after 10 s and after
// 20 s (the level takes about 28 s), VmHWM, and where the resident pages are: anonymous (of
// which the main malloc heap), file pages (of which libLLVM and the rest of the GL driver,
// shared with every GL program on the machine) and shared memory (the window's image).
// One process a quality, so no figure carries another's pages.
//   tests/render/with-display.sh build/bench/skyway_bench --benchmark_filter=ResidentMemory
#include <benchmark/benchmark.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

struct Resident {
    double rss = 0, hwm = 0, anon = 0, file = 0, shmem = 0;  // MB, from status
    double heap = 0, llvm = 0, glDriver = 0;                 // MB, from smaps
    int threads = 0;
};

double kbField(const std::string& text, const std::string& key) {
    size_t at = text.find("\n" + key + ":");
    return at == std::string::npos ? 0.0 : std::atof(text.c_str() + at + key.size() + 2);
}

bool isGlDriver(const std::string& path) {
    return path.find("/dri/") != std::string::npos || path.find("/libGL") != std::string::npos ||
           path.find("/libglapi") != std::string::npos || path.find("/libgallium") != std::string::npos;
}

bool read(pid_t pid, Resident& r) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream statusFile(proc + "/status");
    std::stringstream status;
    status << "\n" << statusFile.rdbuf();
    const std::string s = status.str();
    if (s.find("VmRSS:") == std::string::npos) return false;
    r.rss = kbField(s, "VmRSS") / 1024;
    r.hwm = kbField(s, "VmHWM") / 1024;
    r.anon = kbField(s, "RssAnon") / 1024;
    r.file = kbField(s, "RssFile") / 1024;
    r.shmem = kbField(s, "RssShmem") / 1024;
    r.threads = (int)kbField(s, "Threads");
    r.heap = r.llvm = r.glDriver = 0;
    std::ifstream smaps(proc + "/smaps");
    std::string line, mapping;
    while (std::getline(smaps, line)) {
        if (line.empty()) continue;
        if (std::isxdigit((unsigned char)line[0]) && line.find('-') < line.find(' ')) {
            size_t path = line.find('/');
            size_t bracket = line.find('[');
            mapping = path != std::string::npos ? line.substr(path) : bracket != std::string::npos ? line.substr(bracket) : "";
        } else if (line.rfind("Rss:", 0) == 0) {
            double mb = std::atof(line.c_str() + 4) / 1024;
            if (mapping == "[heap]") r.heap += mb;
            else if (mapping.find("/libLLVM") != std::string::npos) r.llvm += mb;
            else if (isGlDriver(mapping)) r.glDriver += mb;
        }
    }
    return true;
}

// Stopped, so the status and the page table are one moment's.
bool sample(pid_t pid, Resident& r) {
    if (kill(pid, SIGSTOP) != 0) return false;
    int raw = 0;
    waitpid(pid, &raw, WUNTRACED);
    bool ok = WIFSTOPPED(raw) && read(pid, r);
    kill(pid, SIGCONT);
    return ok;
}

bool running(pid_t pid) {
    int raw = 0;
    return waitpid(pid, &raw, WNOHANG) == 0;
}

std::string tail(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::string all(std::istreambuf_iterator<char>(in), {});
    return all.size() > 400 ? all.substr(all.size() - 400) : all;
}

void BM_WindowedResidentMemory(benchmark::State& state) {
    sky::Log::setEcho(false);
    if (!sky::Window::displayAvailable()) {
        state.SkipWithError("no display: run under tests/render/with-display.sh");
        return;
    }
    const int quality = (int)state.range(0);
    std::string tmpl = (std::filesystem::temp_directory_path() / "skyway-memory-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("cannot create a temporary data folder");
        return;
    }
    const std::filesystem::path data = tmpl, log = data / "run.log";
    {
        sky::KeyValueStore store(data / "prefs.db");
        store.setInt("IsFirstTime", 1);
        store.setString("ModeSelected", "Classic");
        store.setInt("LevelSelected", 3);
        store.setInt("Quality", quality);
        store.setInt("ShadowToggle", quality > 0 ? 1 : 0);
    }
    std::vector<std::string> args = {SKYWAY_PROGRAM, "--data-dir", data.string(), "--scene", "3",
                                     "--autopilot", "--width", "1280", "--height", "720"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    Resident at10, at20;
    std::string failure;
    for (auto _ : state) {
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&io, 1, 2);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&io);
        if (pid < 0) {
            failure = std::string("cannot start ") + SKYWAY_PROGRAM;
            break;
        }
        std::this_thread::sleep_for(10s);
        bool ok = running(pid) && sample(pid, at10);
        std::this_thread::sleep_for(10s);
        ok = ok && running(pid) && sample(pid, at20);
        if (!ok) failure = "the game stopped before 20 s: " + tail(log);
        kill(pid, SIGTERM);
        for (int i = 0; i < 500 && running(pid); ++i) std::this_thread::sleep_for(10ms);
        if (running(pid)) kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    state.counters["rss_mb"] = at20.rss;
    state.counters["rss_10s_mb"] = at10.rss;
    state.counters["hwm_mb"] = at20.hwm;
    state.counters["anon_mb"] = at20.anon;
    state.counters["heap_mb"] = at20.heap;
    state.counters["file_mb"] = at20.file;
    state.counters["llvm_mb"] = at20.llvm;
    state.counters["gl_driver_mb"] = at20.glDriver;
    state.counters["shmem_mb"] = at20.shmem;
    state.counters["threads"] = at20.threads;
    state.counters["cores"] = (double)std::thread::hardware_concurrency();
    state.SetLabel(quality == 0 ? "low" : quality == 1 ? "medium" : "high");
}
// Argument: the stored quality. One iteration is the whole 20 s drive.
BENCHMARK(BM_WindowedResidentMemory)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
