/*
 * Answers two questions about a moving part: whether a sphere would touch it at a given time from
 * now, and how far from its pivot it can get. Subclasses supply the motion through
 * localPositionIn, localRotationIn and travel; the versions here describe a part that stands
 * still. Both answers go through eachSolid, which hands over every enabled, non-trigger box and
 * sphere as a matrix relative to the part. touchesIn then places those matrices at the forecast
 * pose, while reach uses the present one.
 */
#include "game/props/MovingHazard.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace stunts {

SKY_REGISTER(MovingHazard) {}

namespace {
// The solid colliders of the part, with their object's matrix relative to the part.
template <class F>
void eachSolid(const sky::Transform& part, F&& f) {
    // Taking out the part's present pose leaves only how each collider sits on it, so a caller can
    // put any other pose in front. A box is passed with sphere radius 0 and a sphere with half
    // size 0; that is how the callbacks tell them apart.
    const glm::mat4 toPart = part.worldToLocalMatrix();
    for (sky::BoxCollider* b : part.gameObject().getComponentsInChildren<sky::BoxCollider>())
        if (b->enabled() && !b->isTrigger()) f(toPart * b->transform().localToWorldMatrix(), b->center(), b->size() * 0.5f, 0.0f);
    for (sky::SphereCollider* s : part.gameObject().getComponentsInChildren<sky::SphereCollider>())
        if (s->enabled() && !s->isTrigger()) f(toPart * s->transform().localToWorldMatrix(), s->center(), glm::vec3(0.0f), s->radius());
}

// Builds the matrix the part would have with this local pose. The parent is taken where it stands
// now, so only the part's own motion is forecast.
glm::mat4 partMatrix(const sky::Transform& part, const glm::vec3& lp, const glm::quat& lr) {
    glm::mat4 parent = part.parent() ? part.parent()->localToWorldMatrix() : glm::mat4(1.0f);
    return parent * glm::translate(glm::mat4(1.0f), lp) * glm::mat4_cast(lr) * glm::scale(glm::mat4(1.0f), part.localScale());
}
}  // namespace

sky::Transform* MovingHazard::movingPart() const { return &transform(); }

glm::vec3 MovingHazard::localPositionIn(float) const {
    const sky::Transform* p = movingPart();
    return p ? p->localPosition() : glm::vec3(0.0f);
}

glm::quat MovingHazard::localRotationIn(float) const {
    const sky::Transform* p = movingPart();
    return p ? p->localRotation() : glm::quat(1, 0, 0, 0);
}

bool MovingHazard::touchesIn(float seconds, const glm::vec3& center, float radius) const {
    const sky::Transform* part = movingPart();
    if (!part) return false;
    const glm::mat4 world = partMatrix(*part, localPositionIn(seconds), localRotationIn(seconds));
    bool touches = false;
    eachSolid(*part, [&](const glm::mat4& rel, const glm::vec3& c, const glm::vec3& half, float sphere) {
        if (touches) return;
        const glm::mat4 m = world * rel;
        // Into the collider's own frame: the axes carry the scale, so measure in world units.
        glm::vec3 origin = glm::vec3(m * glm::vec4(c, 1.0f));
        glm::vec3 axes[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
        if (sphere > 0) {
            // A sphere under uneven scale is measured by its longest axis, so the test errs
            // towards a touch.
            float scale = std::max({glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])});
            touches = glm::length(center - origin) < sphere * scale + radius;
            return;
        }
        // Finds the point of the box nearest the sphere's centre, one axis at a time. With half
        // size 2 and scale 1.5 the extent is 3; a centre 5 m out along that axis is clamped to 3,
        // which leaves a gap of 2 m, so a radius above 2 touches. A centre inside the box leaves a
        // gap of 0.
        glm::vec3 d = center - origin, closest = origin;
        for (int i = 0; i < 3; ++i) {
            float len = glm::length(axes[i]);
            // An axis scaled to nothing has no direction to divide by; such a collider is passed
            // over.
            if (len < 1e-6f) return;
            glm::vec3 unit = axes[i] / len;
            float extent = half[i] * len;
            closest += unit * std::clamp(glm::dot(d, unit), -extent, extent);
        }
        touches = glm::length(center - closest) < radius;
    });
    return touches;
}

void MovingHazard::reach(glm::vec3& center, float& radius) const {
    const sky::Transform* part = movingPart();
    center = part ? part->position() : transform().position();
    radius = 0;
    if (!part) return;
    const glm::mat4 world = part->localToWorldMatrix();
    eachSolid(*part, [&](const glm::mat4& rel, const glm::vec3& c, const glm::vec3& half, float sphere) {
        const glm::mat4 m = world * rel;
        // The farthest corner from the pivot bounds the part however it turns about it. An
        // unscaled box centred 4 m out along x with half size 1 has its far corner at (5, 1, 1),
        // about 5.2 m away. For a sphere all eight corners fall on its centre.
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec3 local = c + glm::vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z);
            glm::vec3 p = glm::vec3(m * glm::vec4(local, 1.0f));
            float extra = sphere * glm::length(glm::vec3(m[0]));
            radius = std::max(radius, glm::length(p - center) + extra);
        }
    });
    // Turning is covered by the radius so far; sliding or flying adds to it on every side.
    radius += travel();
}

}  // namespace stunts
