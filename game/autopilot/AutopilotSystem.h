#pragma once
// Turns the autopilot on and off: from the command line (--autopilot drives the scene it
// starts and ends the program with a result line), from scenarios ("autopilot on|off"),
// and from tests. While on, every level scene that loads gets an Autopilot; when one
// finishes or fails, its result line is printed once. With a mission chosen (--mission N
// --tier T), the free-roam map gets a MissionPilot instead, and its result is printed.
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace stunts {

class Autopilot;
class MissionPilot;

class AutopilotSystem : public sky::EngineSystem {
public:
    AutopilotSystem();
    ~AutopilotSystem() override;
    const char* name() const override { return "autopilot"; }
    void sceneLoaded(sky::Scene& scene) override;
    void endFrame() override;

    // On the running game's loop; false (with a log line) when there is none.
    static bool setEnabled(bool on);
    static bool enabled();
    // The command line's mode: report the result, then end the program.
    static void setQuitOnResult(bool quit);
    // The autopilot of the current scene, if any.
    static Autopilot* current();
    // From now on, a scene with free-roam missions gets a MissionPilot that drives mission
    // `index` at `tier` instead of the scene's own line; -1 goes back to plain driving.
    static void setMission(int index, int tier);
    static MissionPilot* currentMission();
    // Prints the result line now unless it was printed (a run stopped by a signal).
    static void reportNow();

private:
    void report();  // the result line on stdout, once per level
    void attach();
    static AutopilotSystem* live_;  // the loop's instance, for the scenario command and tests
    bool enabled_ = false;
    bool quitOnResult_ = false;
    bool reported_ = false;
    sky::Ref<Autopilot> autopilot_;
    sky::Ref<MissionPilot> pilot_;
    int mission_ = -1;
    int tier_ = 0;
};

}  // namespace stunts
