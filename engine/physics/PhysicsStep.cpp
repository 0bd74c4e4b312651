// The per-step work of the physics world: mirroring moved transforms into Bullet, the
// Bullet step, writing bodies back into transforms, and ray queries.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sky {
namespace {
// A kinematic body moved further than this in one step was put somewhere, not driven
// there: it arrives without the speed that would fling whatever it touches.
constexpr float kKinematicTeleport = 5.0f;
}  // namespace

BodyProxy* PhysicsWorld::bodyProxy(const Rigidbody& rb) const { return rb.proxy_; }

void PhysicsWorld::sync() {
    if (!structureDirty_ && pending_.empty() && Transform::globalVersion() == syncedGlobalVersion_) return;
    std::vector<ColliderProxy*> waiting = std::move(pending_);
    pending_.clear();
    for (ColliderProxy* p : waiting)
        if (p->pending) placeCollider(*p);
    for (auto& b : bodies_)
        if (b->shapeDirty) rebuildBody(*b);
    for (auto& b : bodies_) syncBody(*b);
    for (auto& p : colliders_)
        if (!p->body && p->object) syncStatic(*p);
    structureDirty_ = false;
    syncedGlobalVersion_ = Transform::globalVersion();
}

void PhysicsWorld::syncBody(BodyProxy& b) {
    const Transform& t = b.rigidbody->transform();
    uint64_t v = chainVersion(t);
    bool moved = v != b.syncedVersion;
    if (partsMoved(b)) {
        rebuildBody(b);
        return;
    }
    if (!moved) return;
    b.syncedVersion = v;
    glm::quat r = t.rotation();
    btTransform target = toBt(t.position() + r * b.centerOfMass, r);
    btRigidBody& body = *b.body;
    bool drive = b.rigidbody->isKinematic() &&
                 (target.getOrigin() - body.getWorldTransform().getOrigin()).length() <= kKinematicTeleport;
    body.setWorldTransform(target);
    // Bullet derives a kinematic body's speed from the last pose to this one; a teleport
    // starts from here instead.
    if (!drive) body.setInterpolationWorldTransform(target);
    body.activate(true);
    world_->updateSingleAabb(&body);
    syncTriggers(b);
}

void PhysicsWorld::syncStatic(ColliderProxy& p) {
    const Transform& t = p.collider->transform();
    uint64_t v = chainVersion(t);
    if (v == p.syncedVersion) return;
    p.syncedVersion = v;
    if (t.lossyScale() != p.builtScale) {
        dropOwnObject(p);
        makeStatic(p);
        return;
    }
    glm::quat r = t.rotation();
    p.object->setWorldTransform(toBt(t.position() + r * (t.lossyScale() * p.collider->center()), r));
    world_->updateSingleAabb(p.object.get());
}

void PhysicsWorld::writeBack() {
    for (auto& b : bodies_) {
        if (!b->inWorld || b->rigidbody->isKinematic() || !b->body->isActive()) continue;
        Pose pose = bodyPose(*b);
        Transform& t = b->rigidbody->transform();
        t.setPosition(pose.position);
        t.setRotation(pose.rotation);
        b->syncedVersion = chainVersion(t);
        syncTriggers(*b);
    }
}

void PhysicsWorld::step(float dt) {
    sync();
    for (auto& b : bodies_) {
        btRigidBody& body = *b->body;
        b->preStepVelocity = toGlm(body.getLinearVelocity());
        float maxW = b->rigidbody->maxAngularVelocity();
        btVector3 w = body.getAngularVelocity();
        if (w.length2() > maxW * maxW) body.setAngularVelocity(w * (maxW / w.length()));
    }
    world_->stepSimulation(dt, 0);
    writeBack();
    syncedGlobalVersion_ = Transform::globalVersion();  // our own write-back is mirrored already
    contacts_->update(*this, *dispatcher_);
}

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const QueryOptions& o, const BodyProxy* ignore)
        : ClosestRayResultCallback(from, to), options(o), ignored(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto kind = (ProxyKind)o->getUserIndex();
        if (!options.hitTriggers && (kind == ProxyKind::StaticTrigger || kind == ProxyKind::BodyTrigger)) return false;
        if (ignored) {
            if (o->getUserPointer() == ignored) return false;
            if (kind == ProxyKind::BodyTrigger && static_cast<const ColliderProxy*>(o->getUserPointer())->body == ignored)
                return false;
        }
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    QueryOptions options;
    const BodyProxy* ignored;
    int childIndex = -1;
};
}  // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           const QueryOptions& options) {
    float len = glm::length(direction);
    if (!(len > 1e-9f) || !(maxDistance > 0) || !std::isfinite(len)) return false;
    sync();
    // Bullet needs an end point: "unbounded" is far beyond any level.
    float distance = std::min(maxDistance, 1.0e6f);
    glm::vec3 dir = direction / len;
    btVector3 from = toBt(origin), to = toBt(origin + dir * distance);
    const BodyProxy* ignored = options.ignoreBody ? bodyProxy(*options.ignoreBody) : nullptr;
    RayCallback cb(from, to, options, ignored);
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    ColliderProxy* p = colliderOf(cb.m_collisionObject, cb.childIndex);
    if (!p) return false;
    hit.point = toGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * distance;
    hit.collider = p->collider;
    return true;
}

}  // namespace sky
