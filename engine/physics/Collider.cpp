/*
 * Connects collider components to the physics world and answers geometric questions about them.
 * Enabling adds the collider to PhysicsWorld, and disabling or destroying removes it; proxy_ tells
 * whether it is currently in. Setters store the value first and then call shapeChanged(), which
 * passes the change on only for a collider that is in the world. The small Collision and
 * RaycastHit helpers at the end find the object or transform behind a hit.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sky {

SKY_REGISTER(Collider) {
    t.field("isTrigger", &Collider::isTrigger_);
    t.field("center", &Collider::center_);
    t.field("friction", &Collider::friction_);
    t.field("bounciness", &Collider::bounciness_);
    t.method("setTrigger", &Collider::setTrigger);
}

bool Bounds::contains(const glm::vec3& p) const {
    // Points exactly on a face count as inside.
    return glm::all(glm::greaterThanEqual(p, min())) && glm::all(glm::lessThanEqual(p, max()));
}
// A point already inside comes back unchanged.
glm::vec3 Bounds::closestPoint(const glm::vec3& p) const { return glm::clamp(p, min(), max()); }

Collider::~Collider() {
    if (proxy_) PhysicsWorld::get().removeCollider(*this, false);
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    if (!proxy_) {
        isTrigger_ = trigger;
        return;
    }
    // A trigger and a solid live as different kinds of object: leave and join again.
    PhysicsWorld::get().removeCollider(*this);
    // Changed between leaving and joining, so the collider is removed as its old kind and added as
    // its new one.
    isTrigger_ = trigger;
    if (isActiveAndEnabled()) PhysicsWorld::get().addCollider(*this);
}

void Collider::setCenter(const glm::vec3& c) {
    center_ = c;
    shapeChanged();
}
void Collider::setFriction(float f) {
    friction_ = std::max(0.0f, f);
    shapeChanged();
}
void Collider::setBounciness(float b) {
    // 1.7 is stored as 1 and -0.2 as 0; friction above has no upper limit.
    bounciness_ = std::clamp(b, 0.0f, 1.0f);
    shapeChanged();
}

void Collider::shapeChanged() {
    if (proxy_) PhysicsWorld::get().colliderShapeChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The walk starts at the collider's own object and ends at the first body found. If that body
    // is destroyed the answer is null, and bodies further up are not considered.
    for (GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* rb = g->getComponent<Rigidbody>()) return rb->destroyed() ? nullptr : rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    glm::vec3 lo, hi;
    localExtents(lo, hi);
    lo += center_;
    hi += center_;
    glm::mat4 m = transform().localToWorldMatrix();
    // Starts inside out, so the first corner sets both ends.
    glm::vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the corner: i = 5 takes hi.x, lo.y and hi.z. All eight
        // are needed, since after a rotation any of them may be the outermost.
        glm::vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        glm::vec3 w(m * glm::vec4(corner, 1.0f));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    // Stored as centre and half size: from 1 to 5 on an axis becomes centre 3, extent 2. For a
    // rotated or round shape the box can be larger than the shape itself.
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}

glm::vec3 Collider::closestPointOnBounds(const glm::vec3& p) const { return bounds().closestPoint(p); }

void Collider::onEnable() { PhysicsWorld::get().addCollider(*this); }
void Collider::onDisable() { PhysicsWorld::get().removeCollider(*this); }
void Collider::onDestroy() { PhysicsWorld::get().removeCollider(*this); }

// ---- shared small types ----

GameObject* Collision::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* Collision::transform() const {
    // The body comes first because it may sit on an object above the collider's.
    if (Rigidbody* rb = rigidbody.get()) return &rb->transform();
    return collider ? &collider->transform() : nullptr;
}

// Looked up on each call, so it reflects the hierarchy as it is now, not as it was when the ray
// hit.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const {
    if (Rigidbody* rb = rigidbody()) return &rb->transform();
    return collider ? &collider->transform() : nullptr;
}

}  // namespace sky
