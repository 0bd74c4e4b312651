// What the stunt detector costs a car per physics step, on its two busy paths: in the air
// while spinning about a diagonal (several stunts of the level's set tracked and counted,
// the flip text rebuilt every step) and on the ground in a drift. The car, its state and
// the level's stunt set are the shipped ones; only the detector's step is timed. Target:
// at most 2 us per car per step.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/GameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/TimeKeeper.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/vehicle/StuntDetect.h"

using namespace stunts;

namespace {

constexpr float kStep = 0.02f;

void BM_StuntDetectStep(benchmark::State& state) {
    const bool inAir = state.range(0) == 0;
    sky::Log::setEcho(false);
    sky::Time::reset();
    sky::Resources::setAssetsDir(SKYWAY_ASSETS_DIR);
    sky::Resources::clearCache();
    auto loop = std::make_unique<sky::GameLoop>(sky::LoopOptions{});
    sky::createGameObject("Time Keeper")->addComponent<sky::TimeKeeper>();
    sky::instantiate(*sky::Resources::load<sky::Template>("Level/Stunt Manager"));
    sky::GameObject* ground = sky::createGameObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<sky::BoxCollider>()->setSize({400, 1, 400});
    sky::GameObject* car = sky::instantiate(*sky::Resources::load<sky::Template>("Cars/Car0"),
                                            {0, inAir ? 60.0f : 0.1f, 0}, glm::quat(1, 0, 0, 0));
    auto* root = car->getComponent<sky::VehicleRoot>();
    auto* body = car->getComponent<sky::Rigidbody>();
    auto* detector = car->getComponent<StuntDetect>();
    loop->frame(kStep);  // starts everything
    for (int i = 0; i < 25; ++i) loop->frame(kStep);
    if (inAir) {
        body->setAngularVelocity({-5.0f, 0.0f, 5.0f});  // a corkscrew: back flip and roll at once
    } else {
        body->setVelocity({12.0f, 0.0f, 18.0f});        // sliding sideways at 12 m/s
    }
    loop->frame(kStep);  // the car's read-outs take the new motion
    detector->delay = true;

    for (auto _ : state) {
        sky::Time::beginFixedStep();
        detector->fixedUpdate();
        sky::Time::endFixedStep();
        benchmark::ClobberMemory();
    }
    state.counters["grounded"] = root->groundedWheels();
    state.counters["tracked"] = (double)detector->stunts.size();
    state.counters["drifting"] = detector->drifting;
    state.SetLabel(inAir ? "in the air, spinning" : "on the ground, drifting");
    loop.reset();
}
BENCHMARK(BM_StuntDetectStep)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
