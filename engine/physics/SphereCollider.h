#pragma once
// A sphere; the largest axis of the object's scale scales its radius.
#include "engine/physics/Collider.h"

namespace sky {

class SphereCollider : public Collider {
    SKY_TYPE(SphereCollider, Collider)
public:
    float radius() const { return radius_; }
    void setRadius(float r);

    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale, bool forDynamicBody) const override;
    float volume(const glm::vec3& scale) const override;
    void localExtents(glm::vec3& min, glm::vec3& max) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace sky
