#pragma once
// The base of the collider components: a shape in the physics world, solid or a trigger,
// attached to the nearest rigid body above it or static when there is none. It joins the
// world while enabled and active; leaving ends its trigger contacts with an exit.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"

class btCollisionShape;

namespace sky {

class Rigidbody;
struct ColliderProxy;
class PhysicsWorld;

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    bool contains(const glm::vec3& p) const;
    glm::vec3 closestPoint(const glm::vec3& p) const;
};

class Collider : public Component {
    SKY_TYPE(Collider, Component)
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    const glm::vec3& center() const { return center_; }  // offset in the object's local space
    void setCenter(const glm::vec3& c);
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    // The rigid body this collider moves with: the nearest one on its object or above.
    Rigidbody* attachedRigidbody() const;
    Bounds bounds() const;
    glm::vec3 closestPointOnBounds(const glm::vec3& worldPoint) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // For the physics world: the shape at the given world scale (centre not applied),
    // its volume, and its corners in local space (centre and scale not applied).
    virtual std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale, bool forDynamicBody) const = 0;
    virtual float volume(const glm::vec3& scale) const = 0;
    virtual void localExtents(glm::vec3& min, glm::vec3& max) const = 0;

protected:
    // Subclasses call this when a size changes, so a live shape is rebuilt.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    ColliderProxy* proxy_ = nullptr;  // set while in the world; owned by the world
};

}  // namespace sky
