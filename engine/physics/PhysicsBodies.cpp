// Building a rigid body from its colliders: the compound shape, the centre of mass, the
// inertia and the settings of the Rigidbody component.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sky {
namespace {
// Scale is applied first, then rotation, then translation, which takes a point from t's space to
// its parent's.
glm::mat4 localMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

// Converts a drag per second into Bullet's damping for one fixed step, so that a drag of
// d takes 1 / (1 + d * step) of the speed away each step.
float toBulletDamping(float drag) {
    if (drag <= 0) return 0;
    float dt = Time::fixedDeltaTime();
    // Bullet multiplies the speed by (1 - damping)^dt each step, so the wanted factor is raised to
    // 1 / dt to cancel that. Drag 1 with a step of 0.02 keeps 1 / 1.02 = 0.980 per step, which
    // gives a damping of about 0.63.
    float keep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

// A quaternion and its negative are the same rotation, hence the abs around the dot product. The
// tolerance absorbs rounding from recomputing a pose.
bool samePose(const Pose& a, const Pose& b) {
    return glm::all(glm::lessThan(glm::abs(a.position - b.position), glm::vec3(1e-5f))) &&
           std::abs(std::abs(glm::dot(a.rotation, b.rotation)) - 1.0f) < 1e-6f;
}
}  // namespace

// Pose of a collider's shape in the frame of the body's object (origin at the object,
// rotated with it, not scaled), from the local transforms in between.
Pose relativePose(const Collider& c, const Transform& bodyTransform) {
    glm::mat4 m(1.0f);
    glm::quat q(1, 0, 0, 0);
    const Transform* t = &c.transform();
    // Stops below the body's object, or at the root if the body is not an ancestor. The matrix
    // carries the scales in between for the position, while q gathers rotations alone.
    for (; t && t != &bodyTransform; t = t->parent()) {
        m = localMatrix(*t) * m;
        q = t->localRotation() * q;
    }
    glm::vec3 p(m * glm::vec4(c.center(), 1.0f));
    // The loop left out the body's own scale, so it is applied here. A collider on the body's
    // object itself with centre (0, 1, 0) and scale 2 ends at (0, 2, 0), unrotated.
    return {p * bodyTransform.lossyScale(), glm::normalize(q)};
}

// Shares the mass among the solid parts by volume: volumes 1 and 3 get a quarter and three
// quarters. If the volumes add up to 0, the parts share equally. Each part's shape, builtScale and
// local pose must be current, so rebuildBody() refreshes them first.
void PhysicsWorld::computeMassProperties(BodyProxy& b, glm::vec3& inertia) const {
    Rigidbody& rb = *b.rigidbody;
    float mass = rb.mass();
    std::vector<float> volumes;
    float total = 0;
    for (ColliderProxy* s : b.solids) {
        float v = std::max(0.0f, s->collider->volume(s->builtScale));
        volumes.push_back(v);
        total += v;
    }
    glm::vec3 com(0.0f);
    if (!rb.automaticCenterOfMass_) {
        com = rb.centerOfMass_;
    } else if (!b.solids.empty()) {
        for (size_t i = 0; i < b.solids.size(); ++i)
            com += b.solids[i]->local.position * (total > 0 ? volumes[i] / total : 1.0f / b.solids.size());
    }
    b.centerOfMass = com;

    // Inertia of the parts about the centre of mass; Bullet keeps only the diagonal.
    glm::mat3 tensor(0.0f);
    for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderProxy& s = *b.solids[i];
        float m = mass * (total > 0 ? volumes[i] / total : 1.0f / b.solids.size());
        btVector3 li(0, 0, 0);
        // Bullet computes no inertia for concave shapes such as triangle meshes and the empty
        // shape; for these li stays zero and only the offset term below counts.
        if (s.shape->isConvex() || s.shape->isCompound()) s.shape->calculateLocalInertia(m, li);
        glm::mat3 r = glm::mat3_cast(s.local.rotation);
        tensor += r * glm::mat3(glm::vec3(li.x(), 0, 0), glm::vec3(0, li.y(), 0), glm::vec3(0, 0, li.z())) * glm::transpose(r);
        glm::vec3 d = s.local.position - com;
        // Parallel axis theorem: a part of mass 2 lying 3 along x from the centre of mass adds 2 *
        // 9 = 18 about y and z, and nothing about x.
        tensor += m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
    inertia = {tensor[0][0], tensor[1][1], tensor[2][2]};
    // Bullet takes a zero inertia as infinite, so an axis without any would not turn. A mass of 10
    // gets at least 0.001 on each axis.
    float floor = std::max(1e-6f, mass * 1e-4f);
    if (b.solids.empty()) inertia = glm::vec3(mass / 6.0f);  // a unit box
    inertia = glm::max(inertia, glm::vec3(floor));
}

// Brings the Bullet body in line with its colliders and Rigidbody. It stays out of the world while
// shapes, mass and pose change, and goes back once they agree.
void PhysicsWorld::rebuildBody(BodyProxy& b) {
    removeBodyFromWorld(b);
    Rigidbody& rb = *b.rigidbody;
    const Transform& t = rb.transform();
    bool dynamic = !rb.isKinematic();
    for (ColliderProxy* s : b.solids) {
        glm::vec3 scale = s->collider->transform().lossyScale();
        // The dynamic flag counts too, because a mesh collider builds a hull for a dynamic body
        // but may keep its triangles for a kinematic one.
        if (!s->shape || s->shapeStale || s->builtScale != scale || s->builtForDynamic != dynamic) {
            s->shape = s->collider->buildShape(scale, dynamic);
            s->builtScale = scale;
            s->builtForDynamic = dynamic;
            s->shapeStale = false;
        }
        s->local = relativePose(*s->collider, t);
        s->syncedVersion = chainVersion(s->collider->transform());
    }
    glm::vec3 inertia;
    computeMassProperties(b, inertia);

    btCollisionShape* shape = nullptr;
    // A lone part that sits unrotated on the centre of mass can be the body's shape itself,
    // without a compound. The abs on w accepts both signs of the identity rotation.
    bool single = b.solids.size() == 1 && glm::length(b.solids[0]->local.position - b.centerOfMass) < 1e-6f &&
                  std::abs(b.solids[0]->local.rotation.w) > 1.0f - 1e-7f;
    if (b.solids.empty()) {
        b.ownShape = std::make_unique<btEmptyShape>();
        shape = b.ownShape.get();
    } else if (single) {
        b.ownShape.reset();
        b.solids[0]->childIndex = 0;
        shape = b.solids[0]->shape.get();
    } else {
        // More than 8 children switch on the compound's bounding box tree. The children follow the
        // order of solids, which colliderOf() relies on to turn a child index back into a
        // collider.
        auto compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, (int)b.solids.size());
        for (size_t i = 0; i < b.solids.size(); ++i) {
            ColliderProxy& s = *b.solids[i];
            compound->addChildShape(toBt(s.local.position - b.centerOfMass, s.local.rotation), s.shape.get());
            s.childIndex = (int)i;
        }
        shape = compound.get();
        b.ownShape = std::move(compound);
    }
    b.body->setCollisionShape(shape);
    // Shape and mass go in before applyBodySettings(), which reads the shape's bounds and whose
    // setGravity() call uses the mass. Zero mass keeps contacts and forces from moving a kinematic
    // body.
    b.body->setMassProps(dynamic ? rb.mass() : 0.0f, dynamic ? toBt(inertia) : btVector3(0, 0, 0));
    b.body->updateInertiaTensor();
    applyBodySettings(b);

    glm::quat r = t.rotation();
    // Bullet puts a body's origin at its centre of mass. An object at (5, 0, 0) turned 90 degrees
    // about z with centre of mass (1, 0, 0) gives a body at (5, 1, 0).
    btTransform pose = toBt(t.position() + r * b.centerOfMass, r);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    addBodyToWorld(b);
    b.shapeDirty = false;
    b.syncedVersion = chainVersion(t);
    // Comes last because triggers are placed from the body's new world transform and centre of
    // mass.
    syncTriggers(b);
}

void PhysicsWorld::applyBodySettings(BodyProxy& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    bool kinematic = rb.isKinematic();
    int flags = body.getCollisionFlags();
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setUserIndex((int)(kinematic ? ProxyKind::KinematicBody : ProxyKind::DynamicBody));
    // Plain setActivationState() does not leave DISABLE_DEACTIVATION, hence the forced call. The
    // else branch touches only bodies in that state, so a sleeping body is not woken by a settings
    // change.
    if (kinematic || !rb.sleepAllowed()) body.forceActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);

    body.setDamping(toBulletDamping(rb.drag()), toBulletDamping(rb.angularDrag()));
    int c = rb.constraints();
    body.setLinearFactor(btVector3(c & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                   c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                   c & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                    c & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                    c & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
    // The gyroscopic term bypasses the angular factor; a body with a frozen rotation axis goes without it.
    if (c & RigidbodyConstraints::FreezeRotation) body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    else body.setFlags(body.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    if (rb.useGravity() && !kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(toBt(gravity_));
    } else {
        // Without this flag the world would write its own gravity over the zero when the body is
        // added.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // A Bullet body has one friction and one restitution, so the first solid, the one with the
    // lowest id, decides for the whole body.
    if (!b.solids.empty()) {
        body.setFriction(b.solids[0]->collider->friction());
        body.setRestitution(b.solids[0]->collider->bounciness());
    }
    // Fast small bodies sweep a sphere between steps so they do not pass through walls.
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 ext = (hi - lo) * 0.5f;
    // Half extents of 0.5, 0.1 and 1 give a threshold of 0.1 and a swept radius of 0.08. The lower
    // bound of 0.01 matters for flat shapes, since a threshold of 0 turns the sweep off.
    float smallest = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
    bool ccd = !kinematic && !b.solids.empty();
    body.setCcdMotionThreshold(ccd ? smallest : 0.0f);
    body.setCcdSweptSphereRadius(ccd ? smallest * 0.8f : 0.0f);
}

// A body's triggers are separate objects without contact response, not parts of its compound, so
// they must be carried to the body's pose here.
void PhysicsWorld::syncTriggers(BodyProxy& b) {
    if (b.triggers.empty()) return;
    const Transform& t = b.rigidbody->transform();
    const btTransform& bodyPose = b.body->getWorldTransform();
    btTransform toObject(btQuaternion::getIdentity(), toBt(-b.centerOfMass));
    for (ColliderProxy* p : b.triggers) {
        Collider& c = *p->collider;
        glm::vec3 scale = c.transform().lossyScale();
        if (!p->object || p->shapeStale || p->builtScale != scale) {
            // Takes the old object out of the world before the shape it points to is replaced.
            dropOwnObject(*p);
            p->shape = c.buildShape(scale, false);
            p->builtScale = scale;
            p->shapeStale = false;
            p->object = std::make_unique<btCollisionObject>();
            p->object->setCollisionShape(p->shape.get());
            p->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            p->object->setUserIndex((int)ProxyKind::BodyTrigger);
            p->object->setUserPointer(p);
            p->object->forceActivationState(DISABLE_DEACTIVATION);
            world_->addCollisionObject(p->object.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
        }
        Pose rel = relativePose(c, t);
        if (!samePose(rel, p->local) || p->syncedVersion == 0) {
            p->local = rel;
            p->syncedVersion = 1;
        }
        // toObject steps back from the centre of mass to the object's origin. With the centre of
        // mass at (0, 1, 0), a trigger at local (0, 3, 0) lies 2 above the body's origin.
        p->object->setWorldTransform(bodyPose * toObject * toBt(p->local.position, p->local.rotation));
        world_->updateSingleAabb(p->object.get());
    }
}

// Tells whether a solid part has moved or been rescaled against its body since the last rebuild.
// Scale is compared exactly because it is baked into the shape; a collider on the body's own
// object cannot move relative to it.
bool partsMoved(const BodyProxy& b) {
    const Transform& t = b.rigidbody->transform();
    for (const ColliderProxy* s : b.solids) {
        if (s->collider->transform().lossyScale() != s->builtScale) return true;
        if (&s->collider->transform() != &t && !samePose(relativePose(*s->collider, t), s->local)) return true;
    }
    return false;
}

}  // namespace sky
