#include "game/autopilot/AutopilotSystem.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/GameLoop.h"
#include "engine/core/ScenarioExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/autopilot/Autopilot.h"
#include "game/level/GameManager.h"

namespace stunts {

AutopilotSystem* AutopilotSystem::live_ = nullptr;

namespace {
// After the game's own layers, so a scene is complete when the driver joins it.
constexpr int kOrder = 950;

sky::ScenarioOutcome autopilotCommand(const sky::ScenarioArgs& args) {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return {false, "write: autopilot on|off"};
    if (!AutopilotSystem::setEnabled(args[0] == "on")) return {false, "no game loop is running"};
    return {};
}

const bool kRegistered = [] {
    sky::EngineSystem::registerFactory(kOrder, "autopilot", [](const sky::LoopOptions&) {
        return std::make_unique<AutopilotSystem>();
    });
    sky::Application::addStartupHook([](const sky::CommandLine& cl, sky::GameLoop& loop) {
        if (!cl.autopilot) return;
        AutopilotSystem::setEnabled(true);
        // A scenario decides itself when it is done, and a screenshot run goes on to its
        // last frame; a plain run ends with the result.
        AutopilotSystem::setQuitOnResult(cl.scenario.empty() && cl.screenshot.empty());
        // A run stopped by a signal still says how far the car got.
        sky::Application::addStopHook([](int) { AutopilotSystem::reportNow(); });
        (void)loop;
    });
    sky::ScenarioExtensions::addCommand("autopilot", autopilotCommand);
    return true;
}();
}  // namespace

AutopilotSystem::AutopilotSystem() {
    if (!live_) live_ = this;
}

AutopilotSystem::~AutopilotSystem() {
    if (live_ == this) live_ = nullptr;
}

bool AutopilotSystem::setEnabled(bool on) {
    if (!live_) {
        sky::Log::warning("autopilot: no game loop to drive in");
        return false;
    }
    live_->enabled_ = on;
    if (on) live_->attach();
    else if (Autopilot* a = live_->autopilot_.get()) sky::destroy(a->gameObject());
    sky::Log::debug(std::string("autopilot: ") + (on ? "on" : "off"));
    return true;
}

bool AutopilotSystem::enabled() { return live_ && live_->enabled_; }

void AutopilotSystem::setQuitOnResult(bool quit) {
    if (live_) live_->quitOnResult_ = quit;
}

Autopilot* AutopilotSystem::current() { return live_ ? live_->autopilot_.get() : nullptr; }

void AutopilotSystem::sceneLoaded(sky::Scene&) {
    autopilot_ = {};
    reported_ = false;
    if (enabled_) attach();
}

void AutopilotSystem::attach() {
    if (autopilot_) return;
    // Only levels: a scene with a level controller or a driving line of its own.
    const auto& settings = sky::SceneManager::activeScene().settings();
    if (!sky::GameObject::findObjectOfType<GameManager>() && !settings.contains("drivingLine")) return;
    sky::GameObject* o = sky::createGameObject("Autopilot");
    autopilot_ = o->addComponent<Autopilot>();
    reported_ = false;
}

void AutopilotSystem::endFrame() {
    Autopilot* a = autopilot_.get();
    if (!a || reported_ || !a->done()) return;
    report();
}

void AutopilotSystem::reportNow() {
    if (live_ && live_->autopilot_ && !live_->reported_) live_->report();
}

void AutopilotSystem::report() {
    Autopilot* a = autopilot_.get();
    if (!a) return;
    reported_ = true;
    std::string line = a->resultLine();
    sky::Log::debug(line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (quitOnResult_) {
        // A plain run tells its caller how the drive went.
        sky::Application::setExitStatus(a->state() == Autopilot::State::Finished ? 0 : 1);
        sky::Application::quit();
    }
}

}  // namespace stunts
