/*
 * Forwards the static physics calls to the single PhysicsWorld, so no state is kept here and
 * settings and queries act on the same world.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace sky {

void Physics::setGravity(const glm::vec3& g) { PhysicsWorld::get().setGravity(g); }
glm::vec3 Physics::gravity() { return PhysicsWorld::get().gravity(); }

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      const QueryOptions& options) {
    return PhysicsWorld::get().raycast(origin, direction, maxDistance, hit, options);
}

// For callers that need only yes or no: the hit is thrown away and the default options apply, so
// triggers and colliders on rigid bodies count as hits.
bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    RaycastHit ignored;
    return raycast(origin, direction, maxDistance, ignored);
}

bool Physics::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                         RaycastHit& hit, const QueryOptions& options) {
    return PhysicsWorld::get().sphereCast(origin, radius, direction, maxDistance, hit, options);
}

void Physics::syncTransforms() { PhysicsWorld::get().sync(); }

}  // namespace sky
