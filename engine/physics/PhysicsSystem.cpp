#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/PhysicsWorld.h"

namespace sky {

PhysicsSystem::PhysicsSystem() { PhysicsWorld::get().reset(); }

void PhysicsSystem::physicsStep(float dt) { PhysicsWorld::get().step(dt); }

namespace {
const bool registered = (EngineSystem::registerFactory(200, "physics",
                                                       [](const LoopOptions&) { return std::make_unique<PhysicsSystem>(); }),
                         true);
}  // namespace

}  // namespace sky
