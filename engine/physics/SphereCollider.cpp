/*
 * Supplies a sphere's Bullet shape, volume and local bounds; shape and volume take the object's
 * scale, the bounds do not.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <glm/gtc/constants.hpp>

#include "engine/core/Reflect.h"

namespace sky {

SKY_REGISTER(SphereCollider) { t.field("radius", &SphereCollider::radius_); }

namespace {
// Mirrored axes count by their size: (-3, 1, 2) gives 3.
float largest(const glm::vec3& s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}  // namespace

void SphereCollider::setRadius(float r) {
    radius_ = std::abs(r);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const glm::vec3& scale, bool) const {
    // The floor keeps a zero radius or scale from making a sphere of no size.
    return std::make_unique<btSphereShape>(std::max(1e-4f, radius_ * largest(scale)));
}

float SphereCollider::volume(const glm::vec3& scale) const {
    float r = radius_ * largest(scale);
    return 4.0f / 3.0f * glm::pi<float>() * r * r * r;
}

void SphereCollider::localExtents(glm::vec3& lo, glm::vec3& hi) const {
    hi = glm::vec3(radius_);
    lo = -hi;
}

}  // namespace sky
