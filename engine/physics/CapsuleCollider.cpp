/*
 * Turns a radius, an end-to-end height and an axis into a Bullet capsule, a volume and local
 * extents. The shape and the volume share dims(), so both follow the same rules for uneven scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <glm/gtc/constants.hpp>

#include "engine/core/Reflect.h"

namespace sky {

SKY_REGISTER(CapsuleCollider) {
    t.field("radius", &CapsuleCollider::radius_);
    t.field("height", &CapsuleCollider::height_);
    t.field("direction", &CapsuleCollider::direction_);
}

namespace {
struct Dims {
    float radius, cylinder;  // cylinder: the straight part between the two half spheres
};
Dims dims(float radius, float height, int axis, const glm::vec3& scale) {
    glm::vec3 s = glm::abs(scale);
    // A capsule must stay round, so the larger scale of the two cross axes is used for the radius.
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = std::max(1e-4f, radius * across);
    float h = height * s[axis];
    // Radius 0.5, height 2, axis Y and scale (1, 2, 3) give r = 1.5, h = 4 and a cylinder of 1.
    // When the height is below two radii the cylinder is 0 and a sphere remains.
    return {r, std::max(0.0f, h - 2 * r)};
}
}  // namespace

void CapsuleCollider::setRadius(float r) {
    radius_ = std::abs(r);
    shapeChanged();
}
void CapsuleCollider::setHeight(float h) {
    height_ = std::abs(h);
    shapeChanged();
}
void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const glm::vec3& scale, bool) const {
    // Clamped again because direction_ is also registered as a field, and a value set that way
    // need not have passed setDirection().
    int axis = std::clamp(direction_, 0, 2);
    Dims d = dims(radius_, height_, axis, scale);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, d.cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, d.cylinder);
    // Bullet's plain capsule stands along Y. Its second argument is the distance between the
    // sphere centres, not the full height.
    return std::make_unique<btCapsuleShape>(d.radius, d.cylinder);
}

float CapsuleCollider::volume(const glm::vec3& scale) const {
    Dims d = dims(radius_, height_, std::clamp(direction_, 0, 2), scale);
    float pi = glm::pi<float>();
    return pi * d.radius * d.radius * d.cylinder + 4.0f / 3.0f * pi * d.radius * d.radius * d.radius;
}

void CapsuleCollider::localExtents(glm::vec3& lo, glm::vec3& hi) const {
    hi = glm::vec3(radius_);
    // Along the axis the capsule reaches half its height, but never less than the radius, which
    // matches the sphere case in dims().
    hi[std::clamp(direction_, 0, 2)] = std::max(radius_, height_ * 0.5f);
    lo = -hi;
}

}  // namespace sky
