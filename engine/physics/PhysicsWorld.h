#pragma once
// The Bullet side of the physics layer, for engine/physics and engine/vehicle sources only:
// one dynamics world, the mirrors ("proxies") of live colliders and rigid bodies, their
// sync with transforms, ray queries and the contact pairs. Game code uses Physics,
// Rigidbody and the collider components instead.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

class btBroadphaseInterface;
class btOverlappingPairCache;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;
struct btOverlapFilterCallback;

namespace sky {

class Collider;
class ContactTracker;
class Rigidbody;
class Transform;
struct QueryOptions;
struct RaycastHit;

// What a Bullet collision object stands for (its user index).
enum class ProxyKind { DynamicBody = 1, KinematicBody, Static, StaticTrigger, BodyTrigger };

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
};

struct BodyProxy;

struct ColliderProxy {
    ColliderProxy();
    ~ColliderProxy();
    Collider* collider = nullptr;
    uint64_t id = 0;                               // the collider's instance id: pair keys, order
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;     // own object: static colliders and triggers
    BodyProxy* body = nullptr;                     // the body it moves with, if any
    int childIndex = -1;                           // its slot in the body's compound
    Pose local;                                    // shape pose in the body frame (body parts)
    glm::vec3 builtScale{1.0f};                    // world scale the shape was built for
    uint64_t syncedVersion = 0;                    // transform version last mirrored
    bool pending = true;                           // waits to be placed (static or on a body)
    bool shapeStale = false;                       // its size changed: build the shape again
    bool builtForDynamic = false;                  // built for a dynamic body (meshes become hulls)
    size_t slot = 0;                               // index in the world's list
    Ref<Transform> watched;                        // watched while static, to sync only when moved
};

struct BodyProxy {
    BodyProxy();
    ~BodyProxy();
    Rigidbody* rigidbody = nullptr;
    uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> ownShape;    // compound, or empty when it has no solid part
    std::vector<ColliderProxy*> solids;            // compound order
    std::vector<ColliderProxy*> triggers;
    glm::vec3 centerOfMass{0.0f};                  // from the object's origin, in its rotated frame
    uint64_t syncedVersion = 0;
    glm::vec3 preStepVelocity{0.0f};
    Pose previousPose, currentPose;                // after the last two steps, for drawing between them
    bool posesValid = false;                       // false after code placed it: nothing to draw between
    bool shapeDirty = true;
    bool inWorld = false;
    size_t slot = 0;
};

class PhysicsWorld {
public:
    static PhysicsWorld& get();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // A fresh Bullet world and default gravity; only when nothing is in the world.
    void reset();
    btDiscreteDynamicsWorld& dynamics() { return *world_; }

    void setGravity(const glm::vec3& g);
    const glm::vec3& gravity() const { return gravity_; }

    void addCollider(Collider& c);
    // Ends its trigger contacts with an exit to both sides (unless notify is false: teardown).
    void removeCollider(Collider& c, bool notify = true);
    void colliderShapeChanged(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    BodyProxy* bodyProxy(const Rigidbody& rb) const;
    void bodySettingsChanged(Rigidbody& rb);  // kinematic, mass, gravity, freezes, drag

    // One simulation step: mirror moved transforms, step Bullet, write bodies back, then
    // find and deliver trigger and collision contacts.
    void step(float dt);
    // Places waiting colliders, rebuilds changed bodies, mirrors moved transforms.
    void sync();
    // Gives every moving body its drawn pose: fraction (0..1) of the way from its pose
    // after the step before last to its pose after the last step.
    void applyRenderPoses(float fraction);

    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 const QueryOptions& options);
    bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    RaycastHit& hit, const QueryOptions& options);

    ContactTracker& contacts() { return *contacts_; }
    ColliderProxy* colliderOf(const btCollisionObject* object, int childIndex) const;
    static Pose bodyPose(const BodyProxy& b);  // the object's pose from the Bullet body

private:
    PhysicsWorld();
    ~PhysicsWorld();
    void createWorld();
    void destroyWorld();

    void placeCollider(ColliderProxy& p);
    void makeStatic(ColliderProxy& p);
    void dropOwnObject(ColliderProxy& p);
    void detachFromBody(ColliderProxy& p);
    void rebuildBody(BodyProxy& b);
    void addBodyToWorld(BodyProxy& b);
    void removeBodyFromWorld(BodyProxy& b);
    void applyBodySettings(BodyProxy& b);
    void syncBody(BodyProxy& b);
    void syncStatic(ColliderProxy& p);
    void syncTriggers(BodyProxy& b);
    void computeMassProperties(BodyProxy& b, glm::vec3& inertia) const;
    void writeBack();
    BodyProxy* bodyFor(const Collider& c) const;

    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btOverlappingPairCache> pairCache_;  // outlives the broadphase that uses it
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<ContactTracker> contacts_;

    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::vector<ColliderProxy*> pending_;
    std::vector<Transform*> movedStatics_;  // scratch of sync()
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    uint64_t syncedGlobalVersion_ = 0;
    bool structureDirty_ = false;
};

// Largest transform version along the chain to the root: changes whenever the object or
// anything above it moved.
uint64_t chainVersion(const Transform& t);
// Pose of a collider's shape in the frame of its body's object (origin at the object,
// rotated with it, not scaled).
Pose relativePose(const Collider& c, const Transform& bodyTransform);
// Whether a part of the body was moved or scaled by code relative to the body.
bool partsMoved(const BodyProxy& b);

}  // namespace sky
