#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Rigidbody.h"

namespace sky {

ColliderProxy::ColliderProxy() = default;
ColliderProxy::~ColliderProxy() = default;
BodyProxy::BodyProxy() = default;
BodyProxy::~BodyProxy() = default;

uint64_t chainVersion(const Transform& t) { return t.version(); }  // a transform's version covers its chain

namespace {
ProxyKind kindOf(const btCollisionObject* o) { return (ProxyKind)o->getUserIndex(); }
bool isTriggerKind(ProxyKind k) { return k == ProxyKind::StaticTrigger || k == ProxyKind::BodyTrigger; }
bool hasBodyKind(ProxyKind k) { return k == ProxyKind::DynamicBody || k == ProxyKind::KinematicBody || k == ProxyKind::BodyTrigger; }

// The body a collision object moves with: the body itself, or the body of a trigger on it.
const void* ownerBody(const btCollisionObject* o) {
    switch (kindOf(o)) {
        case ProxyKind::DynamicBody:
        case ProxyKind::KinematicBody: return o->getUserPointer();
        case ProxyKind::BodyTrigger: return static_cast<const ColliderProxy*>(o->getUserPointer())->body;
        default: return nullptr;
    }
}

// Which pairs the broadphase reports: anything with a dynamic body; otherwise only a
// trigger with a rigid body on at least one side (static-static never meet), and never
// two parts of one body.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        ProxyKind k0 = kindOf(o0), k1 = kindOf(o1);
        const void* b0 = ownerBody(o0);
        if (b0 && b0 == ownerBody(o1)) return false;
        if (k0 == ProxyKind::DynamicBody || k1 == ProxyKind::DynamicBody) return true;
        return (isTriggerKind(k0) || isTriggerKind(k1)) && (hasBodyKind(k0) || hasBodyKind(k1));
    }
};

// Materials combine by their average, as level designers expect of friction values.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

}  // namespace

PhysicsWorld& PhysicsWorld::get() {
    // Lives for the whole process: components may leave the world during static teardown.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    gCalculateCombinedFrictionCallback = averageFriction;
    gCalculateCombinedRestitutionCallback = averageRestitution;
    contacts_ = std::make_unique<ContactTracker>();
    createWorld();
}

PhysicsWorld::~PhysicsWorld() { destroyWorld(); }

void PhysicsWorld::createWorld() {
    // Bullet's default pools (4096 contact manifolds and as many collision algorithms) hold
    // about 4 MB, every page touched, for far more contacts than a scene of this game keeps;
    // past a pool Bullet takes from the heap, so smaller ones lose nothing.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    // Pairs kept sorted by the proxies' creation order, so the order contacts are solved in
    // (and with it every deterministic drive) does not hang on the shape of the broadphase
    // tree: a collider added far away, or a prop out of the world, changes nothing here.
    pairCache_ = std::make_unique<btSortedOverlappingPairCache>();
    broadphase_ = std::make_unique<btDbvtBroadphase>(pairCache_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    filter_ = std::make_unique<PairFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static colliders only move when code moves them; their boxes are refreshed then.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(toBt(gravity_));
}

void PhysicsWorld::destroyWorld() {
    world_.reset();
    filter_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

void PhysicsWorld::reset() {
    gravity_ = {0.0f, -9.81f, 0.0f};
    if (!colliders_.empty() || !bodies_.empty()) {
        Log::warning("physics: a new loop starts while " + std::to_string(colliders_.size()) + " colliders and " +
                     std::to_string(bodies_.size()) + " bodies are still in the world; keeping them");
        setGravity(gravity_);
        return;
    }
    contacts_->clear();
    pending_.clear();
    destroyWorld();
    createWorld();
    syncedGlobalVersion_ = 0;
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    gravity_ = g;
    world_->setGravity(toBt(g));
    // Bullet only updates awake bodies; sleeping ones would keep the old pull.
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        applyBodySettings(*b);
        if (b->rigidbody->useGravity() && !b->rigidbody->isKinematic()) b->body->activate(true);
    }
}

// ---- bodies ----

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.proxy_) return;
    auto b = std::make_unique<BodyProxy>();
    b->rigidbody = &rb;
    b->id = rb.instanceId();
    b->ownShape = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, b->ownShape.get());
    b->body = std::make_unique<btRigidBody>(ci);
    b->body->setUserPointer(b.get());
    b->body->setUserIndex((int)ProxyKind::DynamicBody);
    b->body->setLinearVelocity(toBt(rb.velocity_));
    b->body->setAngularVelocity(toBt(rb.angularVelocity_));
    b->slot = bodies_.size();
    rb.proxy_ = b.get();
    BodyProxy* raw = b.get();
    bodies_.push_back(std::move(b));
    // Colliders already in the world below it now move with it.
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>(false)) {
        ColliderProxy* p = c->proxy_;
        if (!p || p->pending || p->body == raw || bodyFor(*c) != raw) continue;
        if (p->body) detachFromBody(*p);
        dropOwnObject(*p);
        p->pending = true;
        pending_.push_back(p);
    }
    structureDirty_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    rb.velocity_ = toGlm(b->body->getLinearVelocity());
    rb.angularVelocity_ = toGlm(b->body->getAngularVelocity());
    rb.proxy_ = nullptr;
    rb.transform().clearRenderPose();
    removeBodyFromWorld(*b);
    // Its colliders stay in the world; they find their new place (static or a body above) at the next sync.
    for (auto* list : {&b->solids, &b->triggers})
        for (ColliderProxy* p : *list) {
            dropOwnObject(*p);
            p->body = nullptr;
            p->childIndex = -1;
            p->pending = true;
            pending_.push_back(p);
        }
    size_t slot = b->slot;
    if (slot + 1 != bodies_.size()) {
        bodies_[slot] = std::move(bodies_.back());
        bodies_[slot]->slot = slot;
    }
    bodies_.pop_back();
    structureDirty_ = true;
}

void PhysicsWorld::bodySettingsChanged(Rigidbody& rb) {
    if (!rb.proxy_) return;
    rb.proxy_->shapeDirty = true;
    structureDirty_ = true;
}

void PhysicsWorld::addBodyToWorld(BodyProxy& b) {
    if (b.inWorld) return;
    bool kinematic = b.rigidbody->isKinematic();
    world_->addRigidBody(b.body.get(), kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
    // Bullet puts massless bodies to sleep on entry; kinematic ones must stay awake to move.
    if (kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
}

void PhysicsWorld::removeBodyFromWorld(BodyProxy& b) {
    if (!b.inWorld) return;
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

Pose PhysicsWorld::bodyPose(const BodyProxy& b) {
    const btTransform& t = b.body->getWorldTransform();
    glm::quat r = toGlm(t.getRotation());
    return {toGlm(t.getOrigin()) - r * b.centerOfMass, r};
}

}  // namespace sky
