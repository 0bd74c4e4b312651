// The per-step work of the physics world: mirroring moved transforms into Bullet, the
// Bullet step and writing bodies back into transforms.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sky {
namespace {
// A kinematic body moved further than this in one step was put somewhere, not driven
// there: it arrives without the speed that would fling whatever it touches.
constexpr float kKinematicTeleport = 5.0f;

// The order a batch of new colliders enters the broadphase: its indices bit-reversed.
// The broadphase tree puts each new box beside the nearest one, so a level's pieces and
// gates laid out in course order, inserted in that order, grow one long chain and every
// insert walks all of it (10,000 gates took seconds); spread out, the tree stays shallow.
std::vector<size_t> spreadOrder(size_t n) {
    std::vector<size_t> order;
    order.reserve(n);
    unsigned bits = 0;
    while ((size_t{1} << bits) < n) ++bits;
    for (size_t i = 0; i < (size_t{1} << bits); ++i) {
        size_t r = 0;
        for (unsigned b = 0; b < bits; ++b)
            if (i >> b & 1) r |= size_t{1} << (bits - 1 - b);
        if (r < n) order.push_back(r);
    }
    return order;
}
}  // namespace

BodyProxy* PhysicsWorld::bodyProxy(const Rigidbody& rb) const { return rb.proxy_; }

void PhysicsWorld::sync() {
    if (!structureDirty_ && pending_.empty() && Transform::globalVersion() == syncedGlobalVersion_) return;
    std::vector<ColliderProxy*> waiting = std::move(pending_);
    pending_.clear();
    for (size_t i : spreadOrder(waiting.size()))
        if (waiting[i]->pending) placeCollider(*waiting[i]);
    for (auto& b : bodies_)
        if (b->shapeDirty) rebuildBody(*b);
    for (auto& b : bodies_) syncBody(*b);
    // Static colliders are watched: only those moved (or placed) since the last sync.
    movedStatics_.clear();
    Transform::takeMovedWatched(movedStatics_);
    for (Transform* t : movedStatics_)
        for (auto& comp : t->gameObject().components())
            if (auto* c = componentAs<Collider>(comp.get()); c && c->proxy_) {
                ColliderProxy& p = *c->proxy_;
                if (!p.body && p.object && p.watched.get() == t) syncStatic(p);
            }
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
    b.posesValid = false;  // placed by code: drawn where it is, not swept from the old place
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
        if (!b->inWorld || b->rigidbody->isKinematic() || !b->body->isActive()) {
            b->previousPose = b->currentPose;  // at rest or moved by code: nothing to draw between
            continue;
        }
        Pose pose = bodyPose(*b);
        b->previousPose = b->posesValid ? b->currentPose : pose;
        b->currentPose = pose;
        b->posesValid = true;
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

}  // namespace sky
