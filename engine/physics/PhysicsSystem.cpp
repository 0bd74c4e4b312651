/*
 * Passes the engine loop's calls to the one shared physics world: construction resets it,
 * physicsStep advances it by dt and afterUpdate sets the drawn poses.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace sky {

PhysicsSystem::PhysicsSystem() { PhysicsWorld::get().reset(); }

void PhysicsSystem::physicsStep(float dt) { PhysicsWorld::get().step(dt); }

void PhysicsSystem::afterUpdate() { PhysicsWorld::get().applyRenderPoses(Time::fixedStepFraction()); }

namespace {
// The comma expression yields true, so the factory is registered during static initialization.
const bool registered = (EngineSystem::registerFactory(200, "physics",
                                                       [](const LoopOptions&) { return std::make_unique<PhysicsSystem>(); }),
                         true);
}  // namespace

}  // namespace sky
