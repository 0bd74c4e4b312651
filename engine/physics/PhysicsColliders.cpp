// The colliders' side of the physics world: joining and leaving, finding their place
// (static, or a part or trigger of the body above them) and their own Bullet objects.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sky {
namespace {
// The user index also tells what the user pointer is: a BodyProxy for the two body kinds, a
// ColliderProxy for the others.
ProxyKind kindOf(const btCollisionObject* o) { return (ProxyKind)o->getUserIndex(); }

Pose colliderWorldPose(const Collider& c) {
    const Transform& t = c.transform();
    glm::quat r = t.rotation();
    return {t.position() + r * (t.lossyScale() * c.center()), r};
}
}  // namespace

// Only registers and queues the collider; placeCollider() later decides whether it is static or
// belongs to a body. A second call does nothing.
void PhysicsWorld::addCollider(Collider& c) {
    if (c.proxy_) return;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->id = c.instanceId();
    p->slot = colliders_.size();
    c.proxy_ = p.get();
    pending_.push_back(p.get());
    colliders_.push_back(std::move(p));
    structureDirty_ = true;
}

void PhysicsWorld::removeCollider(Collider& c, bool notify) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    c.proxy_ = nullptr;
    // Pairs are taken while the proxy still exists, but the exits go out at the very end, so the
    // hooks run with the bookkeeping finished.
    auto exits = contacts_->takePairsOf(*p);
    if (p->body) detachFromBody(*p);
    dropOwnObject(*p);
    std::erase(pending_, p);
    // The last proxy fills the gap, so removal needs no shifting: taking slot 1 out of 5 moves
    // slot 4 to 1. The slot is copied first because the move destroys the proxy p points to.
    size_t slot = p->slot;
    if (slot + 1 != colliders_.size()) {
        colliders_[slot] = std::move(colliders_.back());
        colliders_[slot]->slot = slot;
    }
    colliders_.pop_back();
    if (notify) contacts_->deliverExits(exits);
}

void PhysicsWorld::colliderShapeChanged(Collider& c) {
    ColliderProxy* p = c.proxy_;
    // A pending collider is already queued, and a second entry would place it twice.
    if (!p || p->pending) return;
    p->shapeStale = true;
    if (p->body) {
        p->body->shapeDirty = true;  // the compound still holds the old shape until then
    } else {
        dropOwnObject(*p);
        p->pending = true;
        pending_.push_back(p);
    }
    structureDirty_ = true;
}

// The nearest Rigidbody upwards wins, starting at the collider's own object. A destroyed one ends
// the search with null, so the collider does not pass on to a body higher up.
BodyProxy* PhysicsWorld::bodyFor(const Collider& c) const {
    for (GameObject* g = &c.gameObject(); g; g = g->parent())
        if (auto* rb = g->getComponent<Rigidbody>()) return rb->destroyed() ? nullptr : rb->proxy_;
    return nullptr;
}

void PhysicsWorld::placeCollider(ColliderProxy& p) {
    p.pending = false;
    BodyProxy* b = bodyFor(*p.collider);
    if (!b) {
        makeStatic(p);
        return;
    }
    p.body = b;
    auto& list = p.collider->isTrigger() ? b->triggers : b->solids;
    // Sorting by id makes the part order, and with it the child indices and the deciding friction,
    // independent of the order of joining.
    list.insert(std::upper_bound(list.begin(), list.end(), &p, [](auto* x, auto* y) { return x->id < y->id; }), &p);
    b->shapeDirty = true;
}

void PhysicsWorld::makeStatic(ColliderProxy& p) {
    Collider& c = *p.collider;
    glm::vec3 scale = c.transform().lossyScale();
    if (!p.shape || p.shapeStale || p.builtScale != scale) {
        p.shape = c.buildShape(scale, false);
        p.builtScale = scale;
        p.shapeStale = false;
    }
    Pose pose = colliderWorldPose(c);
    if (c.isTrigger()) {
        p.object = std::make_unique<btCollisionObject>();
        p.object->setCollisionShape(p.shape.get());
        p.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        p.object->setUserIndex((int)ProxyKind::StaticTrigger);
        p.object->setWorldTransform(toBt(pose.position, pose.rotation));
        p.object->setUserPointer(&p);
        world_->addCollisionObject(p.object.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
    } else {
        // Mass 0 makes this a static body, which needs no inertia or motion state.
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, p.shape.get());
        ci.m_friction = c.friction();
        ci.m_restitution = c.bounciness();
        ci.m_startWorldTransform = toBt(pose.position, pose.rotation);
        auto body = std::make_unique<btRigidBody>(ci);
        body->setUserIndex((int)ProxyKind::Static);
        body->setUserPointer(&p);
        world_->addRigidBody(body.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
        p.object = std::move(body);
    }
    p.syncedVersion = chainVersion(c.transform());
    // Watches at most once, so that the single unwatch() in dropOwnObject() balances it.
    if (!p.watched) {
        p.watched = &c.transform();
        c.transform().watch();
    }
}

// The world holds a plain pointer to the object, so it is removed there before being freed. The
// shape stays in the proxy, where makeStatic() can use it again if it is still current.
void PhysicsWorld::dropOwnObject(ColliderProxy& p) {
    if (Transform* t = p.watched.get()) t->unwatch();
    p.watched.reset();
    if (!p.object) return;
    world_->removeCollisionObject(p.object.get());
    p.object.reset();
}

void PhysicsWorld::detachFromBody(ColliderProxy& p) {
    BodyProxy* b = p.body;
    p.body = nullptr;
    p.childIndex = -1;
    // Membership in the list decides, not isTrigger(). A trigger is not in the compound, so the
    // body needs no rebuild.
    if (std::erase(b->triggers, &p)) {
        dropOwnObject(p);
        return;
    }
    std::erase(b->solids, &p);
    // The compound refers to this shape: rebuild now, before the shape can go.
    rebuildBody(*b);
}

ColliderProxy* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) const {
    switch (kindOf(o)) {
        case ProxyKind::DynamicBody:
        case ProxyKind::KinematicBody: {
            auto* b = static_cast<const BodyProxy*>(o->getUserPointer());
            if (b->solids.empty()) return nullptr;
            // A single shape has no children to index; an index out of range also falls back to
            // the first part. A body without solids has no collider to name and gives null.
            if (b->solids.size() == 1 || childIndex < 0 || childIndex >= (int)b->solids.size()) return b->solids[0];
            return b->solids[childIndex];
        }
        case ProxyKind::Static:
        case ProxyKind::StaticTrigger:
        case ProxyKind::BodyTrigger: return static_cast<ColliderProxy*>(o->getUserPointer());
    }
    return nullptr;
}

}  // namespace sky
