/*
 * Takes the program from its arguments to an exit status. main parses the options, picks a data
 * folder, opens the store, builds the game loop, runs the start-up hooks and then hands over to a
 * scenario, a headless run or a window. The headless loop polls one quit flag, which quit(),
 * requestStop() and the signal handler set; the last two also record a signal, which decides
 * whether stop hooks run and which status is returned. Start-up hooks have to be added before main
 * reaches the loop that runs them.
 */
#include "engine/app/Application.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/app/GameLoop.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/app/Window.h"
#include "engine/app/WindowOpener.h"
#include "engine/app/WindowedRunner.h"
#include "engine/render/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Serialization.h"
#include "engine/store/KeyValueStore.h"

namespace sky {
namespace {
// Both are written inside a signal handler, hence volatile sig_atomic_t, a type the language lets
// a handler write.
volatile std::sig_atomic_t gQuit = 0;
volatile std::sig_atomic_t gSignal = 0;
void onSignal(int sig) {
    gSignal = sig;
    gQuit = 1;
    // A second one is not waited for.
    std::signal(sig, SIG_DFL);
}

// The list is a local static, built on first use, so hooks can be added from static initializers
// in other source files whatever order those run in. hooks() below works the same way.
std::vector<Application::StopHook>& stopHooks() {
    static std::vector<Application::StopHook> h;
    return h;
}

const char* signalName(int sig) { return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "a signal"; }

std::vector<Application::StartupHook>& hooks() {
    static std::vector<Application::StartupHook> h;
    return h;
}

// A scenario without --data-dir gets a fresh folder of its own, removed afterwards.
struct ScratchDir {
    // Stays empty until a folder has been made, so the destructor removes nothing when --data-dir
    // was given or mkdtemp failed.
    std::filesystem::path path;
    ~ScratchDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

bool isIndex(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

bool loadFirstScene(const CommandLine& cl) {
    if (!cl.sceneFile.empty()) {
        std::filesystem::path file = cl.sceneFile;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            std::fprintf(stderr, "skyway: the scene file %s does not exist\n", cl.sceneFile.c_str());
            return false;
        }
        // The stem becomes the scene's name: levels/dock.json loads as "dock". The index stays -1
        // unless --scene gave a number as well.
        SceneManager::loadSceneFile(file, file.stem().string(), cl.sceneIndex);
        return true;
    }
    std::string scene = cl.scene.empty() ? "0" : cl.scene;
    // Without --scene the parser leaves sceneIndex at -1, so the default "0" has to pass a literal
    // 0.
    bool ok = isIndex(scene) ? SceneManager::loadSceneNow(cl.scene.empty() ? 0 : cl.sceneIndex)
                             : SceneManager::loadSceneNow(scene);
    if (!ok) std::fprintf(stderr, "skyway: the scene %s could not be loaded\n", scene.c_str());
    return ok;
}

int runHeadless(const CommandLine& cl, GameLoop& loop) {
    if (!loadFirstScene(cl)) return 1;
    long long f = 0;
    // The flag is tested between frames, so a quit raised during a frame lets that frame finish,
    // and f counts finished frames.
    for (; (cl.frames == 0 || f < cl.frames) && !Application::quitRequested(); ++f) loop.frame(cl.frameDt);
    // A signal overrides the status set by setExitStatus: SIGINT, which is 2, gives 130.
    if (int sig = Application::stopSignal()) {
        Application::runStopHooks();
        std::fprintf(stderr, "skyway: stopped by %s after %lld frames\n", signalName(sig), f);
        return Application::stopStatus(sig);
    }
    return Application::exitStatus();
}

int gExitStatus = 0;
}  // namespace

void Application::quit() { gQuit = 1; }
bool Application::quitRequested() { return gQuit != 0; }
void Application::setExitStatus(int status) { gExitStatus = status; }
int Application::exitStatus() { return gExitStatus; }
int Application::stopSignal() { return gSignal; }
void Application::requestStop(int signal) {
    gSignal = signal;
    gQuit = 1;
}
void Application::addStopHook(StopHook hook) { stopHooks().push_back(std::move(hook)); }
void Application::runStopHooks() {
    if (!gSignal) return;
    // Taking the list out first means a second call finds nothing to run, and a hook that adds
    // another does not change the vector being walked.
    auto hooks = std::move(stopHooks());
    stopHooks().clear();
    for (auto& h : hooks) h(gSignal);
}
void Application::addStartupHook(StartupHook hook) { hooks().push_back(std::move(hook)); }

int Application::main(int argc, char** argv) {
    CommandLine cl;
    std::string err = cl.parse(argc, argv);
    if (cl.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (!err.empty()) {
        std::fprintf(stderr, "skyway: %s\n%s", err.c_str(), CommandLine::usage());
        return 2;
    }
    // Set before the window and the loop options are derived from it, so a scenario opens no
    // window.
    if (!cl.scenario.empty()) cl.headless = true;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    try {
        WindowOptions w;
        w.width = cl.width;
        w.height = cl.height;
        w.frames = (int)cl.frames;
        w.screenshot = cl.screenshot;
        // A windowed run opens its window while the engine starts and the first scene loads.
        std::unique_ptr<WindowOpener> opener;
        if (!cl.headless && Window::displayAvailable()) opener = std::make_unique<WindowOpener>(windowConfig(w));
        // Declared before the store and so destroyed after it: the folder is removed once the
        // store is gone, also when an exception unwinds.
        ScratchDir scratch;
        std::filesystem::path data = cl.dataDir;
        if (data.empty() && !cl.scenario.empty()) {
            std::string tmpl = (std::filesystem::temp_directory_path() / "skyway-scenario-XXXXXX").string();
            // mkdtemp replaces the XXXXXX in place, so tmpl holds the real folder name afterwards.
            if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary data folder");
            data = scratch.path = tmpl;
        }
        if (data.empty()) data = Paths::defaultDataDir();
        std::filesystem::create_directories(data);
        Paths::setDataDir(data);
        Log::debug("data folder: " + data.string());

        KeyValueStore store(data / "prefs.db");
        KeyValueStore::setCurrent(&store);
        // Tests whether a seed was given, not its value, so --seed 0 counts.
        if (cl.seed) Random::seed(*cl.seed);
        SceneManager::loadBuildList(Resources::assetsDir() / "scenes" / "build.json");

        Screen::setSize(cl.width, cl.height);
        LoopOptions opts;
        opts.headless = cl.headless;
        int code = 0;
        {
            // The inner block destroys the loop, and the scene with it, while the store is still
            // the current one.
            GameLoop loop(opts);
            StartupHooks::runAll();
            for (auto& h : hooks()) h(cl, loop);
            if (!cl.scenario.empty()) {
                ScenarioRunner runner(loop, cl.frameDt, std::cout);
                code = runner.run(cl.scenario);
            } else if (cl.headless) {
                code = runHeadless(cl, loop);
            } else if (!opener) {  // no display to open it on
                std::fprintf(stderr,
                             "skyway: no display found. Run with --headless, or start a virtual display (for "
                             "example: xvfb-run -a skyway ...)\n");
                code = 2;
            } else if (!loadFirstScene(cl)) {
                code = 1;
            } else {
                code = runWindowed(w, loop, *opener);
                if (code == 0) code = exitStatus();
            }
        }
        KeyValueStore::setCurrent(nullptr);
        return code;
    } catch (const ContentError& e) {
        std::fprintf(stderr, "skyway: broken content: %s\n", e.what());
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyway: %s\n", e.what());
        return 1;
    }
}

}  // namespace sky
