#pragma once
// The physics layer's part in the frame: one Bullet step per fixed step, then the trigger
// and collision callbacks. A new loop starts from a fresh world with default gravity.
#include "engine/core/EngineSystem.h"

namespace sky {

class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    const char* name() const override { return "physics"; }
    void physicsStep(float dt) override;
    // Before lateUpdate (the cameras): bodies are drawn between their last two steps.
    void afterUpdate() override;
};

}  // namespace sky
