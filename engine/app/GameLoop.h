#pragma once
// One frame of the game, in the order of the engine contract:
// input -> fixed steps (fixedUpdate, physics, contacts, routines waiting for the step)
// -> update -> routines and invokes -> lateUpdate -> rendering -> end-of-frame routines
// -> deferred destroys -> scene switch.
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace sky {

class GameLoop {
public:
    explicit GameLoop(const LoopOptions& options);
    ~GameLoop();

    void frame(float unscaledDt);
    // Runs frames of a fixed length until the simulated time has passed.
    void runFor(double seconds, float frameDt);

    EngineSystem* system(const std::string& name) const;
    template <class T>
    T* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    static constexpr int kMaxFixedStepsPerFrame = 17;  // covers the 1/3 s frame cap

private:
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    double accumulator_ = 0;
    int sceneListener_ = 0;
};

}  // namespace sky
