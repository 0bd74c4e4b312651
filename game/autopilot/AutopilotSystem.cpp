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
#include "game/autopilot/MissionPilot.h"
#include "game/missions/MissionManager.h"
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
        // A scenario decides itself when it is done, and a screenshot run goes on to its
        // last frame; a plain run ends with the result.
        AutopilotSystem::setQuitOnResult(cl.scenario.empty() && cl.screenshot.empty());
        if (cl.mission >= 0) AutopilotSystem::setMission(cl.mission, cl.tier);
        AutopilotSystem::setEnabled(true);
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

MissionPilot* AutopilotSystem::currentMission() { return live_ ? live_->pilot_.get() : nullptr; }

void AutopilotSystem::setMission(int index, int tier) {
    if (!live_) return;
    live_->mission_ = index;
    live_->tier_ = tier;
}

void AutopilotSystem::sceneLoaded(sky::Scene&) {
    autopilot_ = {};
    pilot_ = {};
    reported_ = false;
    if (enabled_) attach();
}

void AutopilotSystem::attach() {
    if (autopilot_) return;
    // Only levels: a scene with a level controller or a driving line of its own.
    const auto& settings = sky::SceneManager::activeScene().settings();
    const bool level = sky::GameObject::findObjectOfType<GameManager>() || settings.contains("drivingLine");
    if (!level) return;  // a menu or loading screen
    if (mission_ >= 0 && !sky::GameObject::findObjectOfType<MissionManager>()) {
        // A mission asked for in a level without any: say so rather than drive the level.
        std::printf("autopilot: %s has no free-roam missions to drive mission %d in\n",
                    sky::SceneManager::activeScene().name().c_str(), mission_);
        std::fflush(stdout);
        if (quitOnResult_) {
            sky::Application::setExitStatus(1);
            sky::Application::quit();
        }
        return;
    }
    sky::GameObject* o = sky::createGameObject("Autopilot");
    autopilot_ = o->addComponent<Autopilot>();
    if (mission_ >= 0) {
        pilot_ = o->addComponent<MissionPilot>();
        pilot_->mission = mission_;
        pilot_->tier = tier_;
    }
    reported_ = false;
}

void AutopilotSystem::endFrame() {
    if (reported_) return;
    if (pilot_) {
        if (pilot_->done()) report();
        return;
    }
    Autopilot* a = autopilot_.get();
    if (!a || !a->done()) return;
    report();
}

void AutopilotSystem::reportNow() {
    if (live_ && live_->autopilot_ && !live_->reported_) live_->report();
}

void AutopilotSystem::report() {
    Autopilot* a = autopilot_.get();
    if (!a) return;
    reported_ = true;
    MissionPilot* p = pilot_.get();
    std::string line = p ? p->resultLine() : a->resultLine();
    sky::Log::debug(line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (quitOnResult_) {
        // A plain run tells its caller how the drive went.
        bool good = p ? p->won() : a->state() == Autopilot::State::Finished;
        sky::Application::setExitStatus(good ? 0 : 1);
        sky::Application::quit();
    }
}

}  // namespace stunts
