#pragma once
// A capsule along one local axis (0 = X, 1 = Y, 2 = Z); height is end to end.
#include "engine/physics/Collider.h"

namespace sky {

class CapsuleCollider : public Collider {
    SKY_TYPE(CapsuleCollider, Collider)
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);

    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale, bool forDynamicBody) const override;
    float volume(const glm::vec3& scale) const override;
    void localExtents(glm::vec3& min, glm::vec3& max) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace sky
