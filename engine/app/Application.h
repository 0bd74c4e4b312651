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
    // SIGINT or SIGTERM: the signal that asked the run to stop, 0 while none has. The
    // loops end after the frame it came in; a second one ends the program at once.
    static int stopSignal();
    // Stop as if `signal` had come (tests).
    static void requestStop(int signal);
    // The exit status of a run stopped by `signal` (128 + the signal, as shells report it).
    static int stopStatus(int signal) { return 128 + signal; }

    // Steps other layers add to print their summary when a signal stops a run (the
    // autopilot's result line): run once, after the last frame.
    using StopHook = std::function<void(int signal)>;
    static void addStopHook(StopHook hook);
    static void runStopHooks();

    // Start-up steps other layers add (the cross-promotion address override, the
    // autopilot...): run after the store is open and before the first scene loads.
    using StartupHook = std::function<void(const CommandLine&, GameLoop&)>;
    static void addStartupHook(StartupHook hook);
};

}  // namespace sky
