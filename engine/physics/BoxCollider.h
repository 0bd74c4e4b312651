#pragma once
// A box: size along the object's local axes, before its scale.
#include "engine/physics/Collider.h"

namespace sky {

class BoxCollider : public Collider {
    SKY_TYPE(BoxCollider, Collider)
public:
    glm::vec3 size() const { return size_; }
    void setSize(const glm::vec3& s);

    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale, bool forDynamicBody) const override;
    float volume(const glm::vec3& scale) const override;
    void localExtents(glm::vec3& min, glm::vec3& max) const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace sky
