#pragma once
#include <functional>

namespace sky {

struct CommandLine;
class GameLoop;

// The program: parses the command line, opens the data folder and the store, and runs
// the windowed loop, the headless loop or a scenario.
class Application {
public:
    static int main(int argc, char** argv);
    // Asks the running loop to end after this frame (quit buttons, tests).
    static void quit();
    static bool quitRequested();
    // The status a plain run (headless or windowed, no scenario) exits with; 0 unless a
    // system reports a failure (the autopilot's failed drive).
    static void setExitStatus(int status);
    static int exitStatus();

    // Start-up steps other layers add (the cross-promotion address override, the
    // autopilot...): run after the store is open and before the first scene loads.
    using StartupHook = std::function<void(const CommandLine&, GameLoop&)>;
    static void addStartupHook(StartupHook hook);
};

}  // namespace sky
