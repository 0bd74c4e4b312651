/*
 * Holds one simulated body's settings and velocities and passes them to its Bullet body while the
 * world has given it a proxy. Calls that change mass, drag, gravity or constraints store the value
 * first and then push it with applySettings, so a change made while the body is out of the world
 * stays in the fields. Forces, torques and centre-of-mass reads go through readyProxy, because
 * they need current mass and inertia. The enable, disable and destroy callbacks add and remove the
 * body, and proxy_ decides whether a getter reads live Bullet state or the stored value.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"

namespace sky {

// Fields are bound straight to the private members, so a value written that way does not pass the
// clamps in the setters. The registered methods do go through those clamps and through
// applySettings.
SKY_REGISTER(Rigidbody) {
    t.field("mass", &Rigidbody::mass_);
    t.field("drag", &Rigidbody::drag_);
    t.field("angularDrag", &Rigidbody::angularDrag_);
    t.field("useGravity", &Rigidbody::useGravity_);
    t.field("isKinematic", &Rigidbody::isKinematic_);
    t.field("constraints", &Rigidbody::constraints_);
    t.field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_);
    t.field("sleepAllowed", &Rigidbody::sleepAllowed_);
    t.field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass_);
    t.field("centerOfMass", &Rigidbody::centerOfMass_);
    t.method("wakeUp", &Rigidbody::wakeUp);
    t.method("sleep", &Rigidbody::sleep);
    t.method("setKinematic", &Rigidbody::setKinematic);
    t.method("setUseGravity", &Rigidbody::setUseGravity);
    t.method("setMass", &Rigidbody::setMass);
    t.method("setConstraints", &Rigidbody::setConstraints);
}

namespace {
// A frozen axis gives factor 0 and a free one 1, so multiplying a velocity removes just the frozen
// parts: FreezePositionY alone gives (1, 0, 1).
glm::vec3 linearMask(int c) {
    return {c & RigidbodyConstraints::FreezePositionX ? 0.f : 1.f, c & RigidbodyConstraints::FreezePositionY ? 0.f : 1.f,
            c & RigidbodyConstraints::FreezePositionZ ? 0.f : 1.f};
}
glm::vec3 angularMask(int c) {
    return {c & RigidbodyConstraints::FreezeRotationX ? 0.f : 1.f, c & RigidbodyConstraints::FreezeRotationY ? 0.f : 1.f,
            c & RigidbodyConstraints::FreezeRotationZ ? 0.f : 1.f};
}

// The world-space inertia tensor times a vector (for torques given as accelerations).
btVector3 inertiaTimes(const btRigidBody& body, const btVector3& v) {
    // Bullet stores inverse moments, with 0 standing for an axis that cannot be turned. Such an
    // axis gets 0 here instead of a division by zero, so it adds nothing to the result.
    btVector3 inv = body.getInvInertiaDiagLocal();
    btVector3 diag(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
    const btMatrix3x3& r = body.getWorldTransform().getBasis();
    // The basis is a pure rotation, so its transpose is its inverse. The vector goes into the body
    // frame, where the tensor is diagonal, is scaled there and is turned back. Unrotated with
    // moments (2, 4, 4), an input of (1, 0, 0) gives (2, 0, 0).
    btVector3 local = r.transpose() * v;
    return r * (local * diag);
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() {
    // A body that is still in the world has to leave it before its component is gone; without a
    // proxy the world is not touched at all.
    if (proxy_) PhysicsWorld::get().removeBody(*this);
}

// A body that joined or changed this frame gets its mass and shape before a force or
// impulse is applied to it, so nothing pushed at a new body is lost.
BodyProxy* Rigidbody::readyProxy() const {
    // Though const, this can run a whole world sync, so the getters built on it can do so too.
    if (proxy_ && proxy_->shapeDirty) PhysicsWorld::get().sync();
    return proxy_;
}

void Rigidbody::applySettings() {
    if (proxy_) PhysicsWorld::get().bodySettingsChanged(*this);
}

void Rigidbody::setMass(float kg) {
    // The floor keeps the mass above zero, since Bullet takes a mass of 0 to mean a static body.
    // setMass(0) stores 1e-7.
    mass_ = std::max(kg, 1e-7f);
    applySettings();
}
void Rigidbody::setDrag(float d) {
    drag_ = std::max(d, 0.0f);
    applySettings();
}
void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    applySettings();
}
void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    applySettings();
    // Bullet does not integrate a sleeping body, so one at rest would stay hanging after gravity
    // is switched on.
    wakeUp();
}
void Rigidbody::setKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    applySettings();
}
void Rigidbody::setConstraints(int flags) {
    // Must be stored before the velocities are written back below, because both velocity setters
    // mask with constraints_. Bits outside FreezeAll are dropped: flags of 5 become 4,
    // FreezePositionY.
    constraints_ = flags & RigidbodyConstraints::FreezeAll;
    applySettings();
    // Freezing stops motion along the axis at once, as the game expects of a held car.
    setVelocity(velocity());
    setAngularVelocity(angularVelocity());
}
void Rigidbody::setMaxAngularVelocity(float w) { maxAngularVelocity_ = std::max(w, 0.0f); }
void Rigidbody::setSleepAllowed(bool allowed) {
    sleepAllowed_ = allowed;
    applySettings();
}

glm::vec3 Rigidbody::velocity() const { return proxy_ ? toGlm(proxy_->body->getLinearVelocity()) : velocity_; }
void Rigidbody::setVelocity(const glm::vec3& v) {
    glm::vec3 masked = v * linearMask(constraints_);
    // Stored even when there is no proxy, so that a velocity set outside the world can be read
    // back by velocity().
    velocity_ = masked;
    if (!proxy_) return;
    proxy_->body->setLinearVelocity(toBt(masked));
    // A sleeping body would ignore its new velocity, so a non-zero one wakes it. A zero one does
    // not, which lets a resting body be stopped without disturbing it.
    if (masked != glm::vec3(0.0f)) proxy_->body->activate(true);
}
glm::vec3 Rigidbody::angularVelocity() const {
    return proxy_ ? toGlm(proxy_->body->getAngularVelocity()) : angularVelocity_;
}
void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    glm::vec3 masked = w * angularMask(constraints_);
    angularVelocity_ = masked;
    if (!proxy_) return;
    proxy_->body->setAngularVelocity(toBt(masked));
    if (masked != glm::vec3(0.0f)) proxy_->body->activate(true);
}
glm::vec3 Rigidbody::pointVelocity(const glm::vec3& p) const {
    // The spin adds w x r, where r runs from the centre of mass to the point. With w = (0, 2, 0)
    // and a point 1 m along +X, that adds (0, 0, -2).
    return velocity() + glm::cross(angularVelocity(), p - worldCenterOfMass());
}

glm::vec3 Rigidbody::position() const { return proxy_ ? PhysicsWorld::bodyPose(*proxy_).position : transform().position(); }
glm::quat Rigidbody::rotation() const { return proxy_ ? PhysicsWorld::bodyPose(*proxy_).rotation : transform().rotation(); }
// Moves go through the transform and not the Bullet body, while position() reads the world's pose
// when there is a proxy.
void Rigidbody::movePosition(const glm::vec3& p) { transform().setPosition(p); }
void Rigidbody::moveRotation(const glm::quat& q) { transform().setRotation(q); }

void Rigidbody::addForce(const glm::vec3& f, ForceMode mode) {
    // Without a proxy, or on a kinematic body, the push is dropped and not stored for later.
    if (!readyProxy() || isKinematic_) return;
    btRigidBody& b = *proxy_->body;
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(toBt(f)); break;
        // Bullet divides by the mass, so multiplying first cancels it: 3 m/s2 on a 1200 kg body is
        // applied as 3600 N.
        case ForceMode::Acceleration: b.applyCentralForce(toBt(f * mass_)); break;
        case ForceMode::Impulse: b.applyCentralImpulse(toBt(f)); break;
        case ForceMode::VelocityChange: b.applyCentralImpulse(toBt(f * mass_)); break;
    }
    // Bullet's apply calls do not wake a body, and the push would have no effect while it sleeps.
    b.activate(true);
}
void Rigidbody::addRelativeForce(const glm::vec3& f, ForceMode mode) { addForce(rotation() * f, mode); }

void Rigidbody::addForceAtPosition(const glm::vec3& f, const glm::vec3& point, ForceMode mode) {
    if (!readyProxy() || isKinematic_) return;
    btRigidBody& b = *proxy_->body;
    // The lever arm is measured from the centre of mass in world axes, not from the object's
    // origin. A point exactly at the centre gives a push with no spin.
    btVector3 rel = toBt(point) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b.applyForce(toBt(f), rel); break;
        case ForceMode::Acceleration: b.applyForce(toBt(f * mass_), rel); break;
        case ForceMode::Impulse: b.applyImpulse(toBt(f), rel); break;
        case ForceMode::VelocityChange: b.applyImpulse(toBt(f * mass_), rel); break;
    }
    b.activate(true);
}

void Rigidbody::addTorque(const glm::vec3& t, ForceMode mode) {
    if (!readyProxy() || isKinematic_) return;
    btRigidBody& b = *proxy_->body;
    // Bullet applies a frozen axis to a torque before its inertia turns it into a spin, so a
    // torque on a tilted body would leak into that axis; as an impulse over the step it cannot.
    if (constraints_ & RigidbodyConstraints::FreezeRotation) {
        if (mode == ForceMode::Force) mode = ForceMode::Impulse;
        else if (mode == ForceMode::Acceleration) mode = ForceMode::VelocityChange;
        if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
            glm::vec3 perStep = t * Time::fixedDeltaTime();
            b.applyTorqueImpulse(mode == ForceMode::Impulse ? toBt(perStep) : inertiaTimes(b, toBt(perStep)));
            b.activate(true);
            return;
        }
    }
    // Reached only when no rotation axis is frozen. The two modes that ignore mass multiply by the
    // inertia first, so that Bullet's inverse inertia cancels it.
    switch (mode) {
        case ForceMode::Force: b.applyTorque(toBt(t)); break;
        case ForceMode::Acceleration: b.applyTorque(inertiaTimes(b, toBt(t))); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(toBt(t)); break;
        case ForceMode::VelocityChange: b.applyTorqueImpulse(inertiaTimes(b, toBt(t))); break;
    }
    b.activate(true);
}
void Rigidbody::addRelativeTorque(const glm::vec3& t, ForceMode mode) { addTorque(rotation() * t, mode); }

glm::vec3 Rigidbody::centerOfMass() const {
    // The proxy holds the centre in use. Outside the world the stored field is returned as it
    // stands, with nothing worked out from colliders.
    if (readyProxy()) return proxy_->centerOfMass;
    return centerOfMass_;
}
void Rigidbody::setCenterOfMass(const glm::vec3& c) {
    automaticCenterOfMass_ = false;
    centerOfMass_ = c;
    applySettings();
}
void Rigidbody::resetCenterOfMass() {
    automaticCenterOfMass_ = true;
    applySettings();
}
glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (readyProxy()) return toGlm(proxy_->body->getCenterOfMassPosition());
    // The offset is rotated but not scaled, which matches the frame centerOfMass_ is given in.
    return transform().position() + transform().rotation() * centerOfMass_;
}
glm::vec3 Rigidbody::inertiaTensor() const {
    if (!readyProxy()) return glm::vec3(0.0f);
    btVector3 inv = proxy_->body->getInvInertiaDiagLocal();
    // Turns Bullet's inverse moments back, so 0.5 becomes 2. An axis with inverse 0 is reported as
    // 0 and not as infinity, and a body outside the world gives all zeros.
    return {inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0};
}

bool Rigidbody::isSleeping() const { return proxy_ && proxy_->body->getActivationState() == ISLAND_SLEEPING; }
void Rigidbody::wakeUp() {
    if (proxy_) proxy_->body->activate(true);
}
void Rigidbody::sleep() {
    if (!proxy_ || !sleepAllowed_ || isKinematic_) return;
    // Velocities are cleared before the state changes, so a later wakeUp does not resume the old
    // motion.
    proxy_->body->setLinearVelocity(btVector3(0, 0, 0));
    proxy_->body->setAngularVelocity(btVector3(0, 0, 0));
    proxy_->body->setActivationState(ISLAND_SLEEPING);
}
bool Rigidbody::isColliding() const { return proxy_ && PhysicsWorld::get().contacts().touching(*proxy_); }

void Rigidbody::onEnable() { PhysicsWorld::get().addBody(*this); }
void Rigidbody::onDisable() { PhysicsWorld::get().removeBody(*this); }
// Unlike the destructor, the callbacks do not look at proxy_ first, so a destroy that follows a
// disable calls removeBody a second time.
void Rigidbody::onDestroy() { PhysicsWorld::get().removeBody(*this); }

}  // namespace sky
