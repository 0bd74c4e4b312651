#pragma once
// What a collision callback receives: the other collider and its rigid body, how fast the
// two met, the impulse that pushed them apart and the contact points (normals point from
// the other collider toward the receiver).
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"

namespace sky {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // out of the other collider, toward this one
    float separation = 0.0f;  // negative while the two overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;         // the collider that was hit
    Ref<Rigidbody> rigidbody;       // its rigid body; empty for a static collider
    glm::vec3 relativeVelocity{0};  // velocity of the other body minus this one's, as they met
    glm::vec3 impulse{0};           // total impulse on this body from the contact
    std::vector<ContactPoint> contacts;

    int contactCount() const { return (int)contacts.size(); }
    GameObject* gameObject() const;  // the other collider's object
    Transform* transform() const;    // the other rigid body's transform, else the collider's
};

}  // namespace sky
