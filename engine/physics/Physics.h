#pragma once
// Scene-wide physics settings and queries: the one gravity vector and ray casts.
#include <glm/glm.hpp>
#include <limits>

#include "engine/core/Ref.h"

namespace sky {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;
    Rigidbody* rigidbody() const;  // the collider's rigid body, if it has one
    Transform* transform() const;
};

struct QueryOptions {
    bool hitTriggers = true;                 // trigger volumes stop rays unless switched off
    const Rigidbody* ignoreBody = nullptr;   // a body (and every collider on it) the ray passes through
    bool hitBodies = true;                   // colliders on rigid bodies (moving things) stop it
};

class Physics {
public:
    static constexpr float kDefaultGravityY = -9.81f;
    static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

    static void setGravity(const glm::vec3& g);
    static glm::vec3 gravity();

    // The closest collider along the ray within maxDistance. A ray that starts inside a
    // collider does not hit that collider. False for a zero direction.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                        const QueryOptions& options = {});
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kUnbounded);
    // A sphere of `radius` swept from origin along direction: the first collider it touches
    // within maxDistance; hit.distance is how far the centre got. A collider the sphere
    // already overlaps at the origin is passed through. False for a zero direction.
    static bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, const QueryOptions& options = {});

    // Pushes transforms moved by code into the physics world now (steps and queries do it
    // themselves; this is for code that reads body state right after a teleport).
    static void syncTransforms();
};

}  // namespace sky
