/*
 * Owns the engine systems and steps them together with the world, the scheduler and the scene
 * manager. The constructor builds the systems from their registrations and listens for loaded
 * scenes to pass on to them; frame() then drives everything in a fixed order.
 */
#include "engine/app/GameLoop.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace sky {

GameLoop::GameLoop(const LoopOptions& options) {
    SceneManager::setDeterministic(options.headless);
    // A factory may return null for these options, and that system is then left out.
    for (const auto& r : EngineSystem::registrations())
        if (auto s = r.factory(options)) systems_.push_back(std::move(s));
    sceneListener_ = SceneManager::addSceneLoadedListener([this](Scene& s) {
        for (auto& sys : systems_) sys->sceneLoaded(s);
        // Loading frees the last scene and the parse's scratch: hand those pages back
        // instead of keeping them resident for the rest of the level (a tenth of a ms).
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    });
}

GameLoop::~GameLoop() {
    // The listener holds this, so it goes first. The systems go last and still exist while the
    // scene and world are torn down.
    SceneManager::removeSceneLoadedListener(sceneListener_);
    SceneManager::reset();
    World::releaseGraveyard();
    Scheduler::reset();
    World::reset();
    systems_.clear();
}

void GameLoop::frame(float unscaledDt) {
    Time::beginFrame(unscaledDt);
    for (auto& s : systems_) s->beginFrame();
    SceneManager::pollAsync();
    World::runPendingStarts();

    accumulator_ += Time::deltaTime();
    const float step = Time::fixedDeltaTime();
    int steps = 0;
    // With a step of 0.02, 0.05 s in the accumulator runs two steps and leaves 0.01, a fraction of
    // 0.5. The 1e-7 keeps rounding from delaying a step that is due.
    while (accumulator_ >= step - 1e-7 && steps < kMaxFixedStepsPerFrame) {
        Time::beginFixedStep();
        World::runFixedUpdates();
        for (auto& s : systems_) s->physicsStep(step);
        Time::endFixedStep();
        Scheduler::resumeFixedStep();
        accumulator_ -= step;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame && accumulator_ > step) accumulator_ = 0;  // no spiral of death
    Time::setFixedStepFraction((float)(accumulator_ / step));

    // Run again because the fixed steps may have created objects that need their start before the
    // first update.
    World::runPendingStarts();
    World::runUpdates();
    Scheduler::resumeFrame();
    for (auto& s : systems_) s->afterUpdate();
    World::runLateUpdates();
    for (auto& s : systems_) s->render();
    Scheduler::resumeEndOfFrame();
    World::processDeferredDestroys();
    World::releaseGraveyard();
    World::compact();
    SceneManager::processPendingSwitch();
    World::compact();
    for (auto& s : systems_) s->endFrame();
}

void GameLoop::runFor(double seconds, float frameDt) {
    // The 1e-9 taken off keeps rounding in the summed time from costing an extra frame.
    double end = Time::unscaledTime() + seconds - 1e-9;
    while (Time::unscaledTime() < end) frame(frameDt);
}

EngineSystem* GameLoop::system(const std::string& name) const {
    for (auto& s : systems_)
        if (name == s->name()) return s.get();
    return nullptr;
}

}  // namespace sky
