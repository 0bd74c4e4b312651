/*
 * Turns a box size and a world scale into a Bullet box shape, a volume and local extents.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/Reflect.h"

namespace sky {

SKY_REGISTER(BoxCollider) { t.field("size", &BoxCollider::size_); }

void BoxCollider::setSize(const glm::vec3& s) {
    size_ = glm::abs(s);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const glm::vec3& scale, bool) const {
    // Bullet takes half sizes. A size of 2 scaled by -3 gives 3, and the lower limit keeps a flat
    // box from having zero thickness.
    glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet's default margin would round off thin boxes (ramps, signs): keep it within them.
    box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.25f));
    return box;
}

float BoxCollider::volume(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(size_ * scale);
    return s.x * s.y * s.z;
}

void BoxCollider::localExtents(glm::vec3& lo, glm::vec3& hi) const {
    // Centre and scale are left out here; Collider::bounds() applies both.
    hi = size_ * 0.5f;
    lo = -hi;
}

}  // namespace sky
