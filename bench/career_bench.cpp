// A career level, headless, with the car driving down the first straight of Classic level
// 1 at a steady 25 m/s (put back at the start every 6 s):
//   BM_CareerFrame       one 0.02 s frame, timed in two halves: physics_us (the fixed step:
//                        fixedUpdate hooks, the physics world, trigger callbacks) and
//                        logic_us (everything else: updates, routines, late updates, UI,
//                        audio and the rest of the loop's systems)
//   BM_CareerSceneLoad   loading the level scene (parse, build, wake); argument 1 starts
//                        each load with the resource cache emptied
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/app/GameLoop.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/KeyValueStore.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/vehicle/MobileInput.h"

using namespace stunts;

namespace {
using Clock = std::chrono::steady_clock;
constexpr float kStep = 0.02f;
constexpr int kLevel = 3;
constexpr float kCruise = 25.0f;
constexpr int kLap = 300;  // steps between putting the car back at the start

double micros(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The shipped content and a throwaway store for a returning player in Classic level 1.
struct CareerWorld {
    std::filesystem::path data;
    std::unique_ptr<sky::KeyValueStore> store;
    std::unique_ptr<sky::GameLoop> loop;
    std::vector<sky::EngineSystem*> systems;

    CareerWorld() {
        sky::Log::setEcho(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "skyway-bench-XXXXXX").string();
        data = mkdtemp(tmpl.data());
        store = std::make_unique<sky::KeyValueStore>(data / "prefs.db");
        sky::KeyValueStore::setCurrent(store.get());
        store->setInt("IsFirstTime", 1);
        store->setString("ModeSelected", "Classic");
        store->setInt("LevelSelected", kLevel);
        sky::Resources::setAssetsDir(SKYWAY_ASSETS_DIR);
        sky::Resources::clearCache();
        sky::SceneManager::loadBuildList(std::filesystem::path(SKYWAY_ASSETS_DIR) / "scenes" / "build.json");
        sky::Time::reset();
        loop = std::make_unique<sky::GameLoop>(sky::LoopOptions{});
        for (const auto& r : sky::EngineSystem::registrations())
            if (sky::EngineSystem* s = loop->system(r.name)) systems.push_back(s);
    }
    ~CareerWorld() {
        loop.reset();
        sky::KeyValueStore::setCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(data);
    }
};

// One frame of exactly one fixed step, in the loop's order, with the step timed apart.
void frame(CareerWorld& w, double& physicsUs, double& logicUs) {
    auto t0 = Clock::now();
    sky::Time::beginFrame(kStep);
    for (auto* s : w.systems) s->beginFrame();
    sky::SceneManager::pollAsync();
    sky::World::runPendingStarts();
    auto t1 = Clock::now();
    sky::Time::beginFixedStep();
    sky::World::runFixedUpdates();
    for (auto* s : w.systems) s->physicsStep(kStep);
    sky::Time::endFixedStep();
    sky::Scheduler::resumeFixedStep();
    auto t2 = Clock::now();
    sky::World::runPendingStarts();
    sky::World::runUpdates();
    sky::Scheduler::resumeFrame();
    for (auto* s : w.systems) s->afterUpdate();
    sky::World::runLateUpdates();
    for (auto* s : w.systems) s->render();
    sky::Scheduler::resumeEndOfFrame();
    sky::World::processDeferredDestroys();
    sky::World::releaseGraveyard();
    sky::World::compact();
    sky::SceneManager::processPendingSwitch();
    sky::World::compact();
    for (auto* s : w.systems) s->endFrame();
    auto t3 = Clock::now();
    physicsUs = micros(t1, t2);
    logicUs = micros(t0, t1) + micros(t2, t3);
}

void BM_CareerFrame(benchmark::State& state) {
    CareerWorld w;
    sky::SceneManager::loadSceneNow(kLevel);
    w.loop->frame(kStep);  // the car is spawned
    auto* input = sky::GameObject::findObjectOfType<MobileInput>();
    sky::GameObject* car = sky::GameObject::findWithTag("Car");
    auto* root = car->getComponent<sky::VehicleRoot>();
    glm::vec3 start = car->transform().position();
    int n = 0;
    auto drive = [&] {
        if (n % kLap == 0) {
            car->transform().setPosition(start);
            car->transform().setRotation(glm::quat(1, 0, 0, 0));
            car->getComponent<sky::Rigidbody>()->setVelocity(glm::vec3(0));
        }
        input->SetAccel(root->speed() < kCruise ? 1.0f : 0.0f);
        ++n;
    };
    double p = 0, l = 0;
    for (int i = 0; i < 100; ++i) {
        drive();
        frame(w, p, l);
    }
    std::vector<double> physics, logic;
    for (auto _ : state) {
        drive();
        frame(w, p, l);
        physics.push_back(p);
        logic.push_back(l);
    }
    state.counters["physics_us"] = median(physics);
    state.counters["logic_us"] = median(logic);
    state.counters["speed_m_s"] = root->speed();
}
BENCHMARK(BM_CareerFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_CareerSceneLoad(benchmark::State& state) {
    CareerWorld w;
    bool cold = state.range(0) == 1;
    sky::SceneManager::loadSceneNow(kLevel);
    std::vector<double> times;
    for (auto _ : state) {
        if (cold) sky::Resources::clearCache();
        auto t0 = Clock::now();
        sky::SceneManager::loadSceneNow(kLevel);
        times.push_back(micros(t0, Clock::now()) / 1000.0);
    }
    state.counters["median_ms"] = median(times);
}
BENCHMARK(BM_CareerSceneLoad)->Arg(0)->Arg(1)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
