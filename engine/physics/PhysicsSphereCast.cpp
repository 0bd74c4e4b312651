// Sphere sweeps (a camera keeping out of walls, a wide probe ahead of a car): Bullet's
// convex sweep over the world, filtered as ray queries are.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace sky {
namespace {

struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
    SweepFilter(const btVector3& from, const btVector3& to, const QueryOptions& o, const BodyProxy* ignored)
        : ClosestConvexResultCallback(from, to), options(o), ignored(ignored) {}

    // Replaces Bullet's group and mask test, so these rules alone decide what the sweep meets.
    // They must stay in step with the ones in raycast, or the two queries would disagree about the
    // same scene.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto kind = (ProxyKind)o->getUserIndex();
        bool trigger = kind == ProxyKind::StaticTrigger || kind == ProxyKind::BodyTrigger;
        if (trigger && !options.hitTriggers) return false;
        if (!options.hitBodies && kind != ProxyKind::Static && kind != ProxyKind::StaticTrigger) return false;
        // Triggers carry a ColliderProxy, not the body, as their user pointer, hence the second
        // test.
        if (ignored && (o->getUserPointer() == ignored ||
                        (kind == ProxyKind::BodyTrigger && static_cast<const ColliderProxy*>(o->getUserPointer())->body == ignored)))
            return false;
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // A shape the sphere starts in reports a hit at the very start: pass through it.
        if (r.m_hitFraction <= 1e-5f) return m_closestHitFraction;
        const btCollisionShape* shape = r.m_hitCollisionObject->getCollisionShape();
        // For a compound Bullet puts the child's index in m_triangleIndex. For a mesh the same
        // field is a triangle number, so it counts only when the shape is a compound.
        child = shape && shape->isCompound() && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    const QueryOptions& options;
    const BodyProxy* ignored;
    int child = -1;
};

}  // namespace

bool PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              RaycastHit& hit, const QueryOptions& options) {
    float len = glm::length(direction);
    // Same checks as raycast, plus a radius above zero; NaN fails them as well.
    if (!(len > 1e-9f) || !(maxDistance > 0) || !std::isfinite(len) || !(radius > 0)) return false;
    sync();
    float distance = std::min(maxDistance, 1.0e6f);
    glm::vec3 dir = direction / len;
    btVector3 from = toBt(origin), to = toBt(origin + dir * distance);
    const BodyProxy* ignored = options.ignoreBody ? bodyProxy(*options.ignoreBody) : nullptr;
    btSphereShape sphere(radius);
    SweepFilter cb(from, to, options, ignored);
    // Both ends have no rotation, since turning a sphere changes nothing.
    world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit()) return false;
    ColliderProxy* p = colliderOf(cb.m_hitCollisionObject, cb.child);
    if (!p) return false;
    hit.point = toGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    // This is how far the centre travels, not how far away the point is: a sphere of radius 0.5
    // sent straight at a wall 10 away reports about 9.5, with hit.point on the wall.
    hit.distance = cb.m_closestHitFraction * distance;
    hit.collider = p->collider;
    return true;
}

}  // namespace sky
