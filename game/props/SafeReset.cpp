/*
 * Judges whether a car can be put down at a point, and looks for a better one behind it when it
 * cannot. isClear checks the ground first, then the reach of every moving hazard, then the way
 * ahead, and stops at the first reason to refuse. clearBehind runs the same test at the point and
 * at steps back from it. It gives back a point in every case, so the caller need not handle
 * failure.
 */
#include "game/props/SafeReset.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/props/DelayedMoveBox.h"
#include "game/props/MovingHazard.h"

namespace stunts {

bool SafeReset::isClear(const glm::vec3& point, const glm::quat& facing, const sky::Rigidbody* car, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    // Brings physics up to date with transforms moved since the last step; otherwise the rays
    // would meet old positions.
    sky::Physics::syncTransforms();
    sky::QueryOptions solid;
    solid.hitTriggers = false;
    solid.ignoreBody = car;
    sky::RaycastHit ground;
    // The ray starts 1 m above the point, in case the point lies on or just under the surface, and
    // is 1 m longer to make up for it.
    if (!sky::Physics::raycast(point + glm::vec3(0, 1, 0), {0, -1, 0}, kGroundBelow + 1, ground, solid))
        return refuse("no ground under it");
    if (sky::Collider* c = ground.collider.get()) {
        if (c->attachedRigidbody()) return refuse("a moving part under it");
        if (c->gameObject().getComponentInParent<DelayedMoveBox>()) return refuse("a block that drops under it");
    }
    for (MovingHazard* h : sky::GameObject::findObjectsOfType<MovingHazard>()) {
        if (!h->moving()) continue;
        glm::vec3 c;
        float r;
        h->reach(c, r);
        // A radius of 0 means the hazard has no solid collider and no travel. With a reach of 5 m,
        // points nearer than 8 m are refused.
        if (r > 0 && glm::length(point - c) < r + kCarRadius) return refuse("within reach of a moving hazard");
    }
    glm::vec3 ahead = facing * glm::vec3(0, 0, 1);
    sky::RaycastHit wall;
    // Only a surface that faces the car counts as a wall. For a level heading an upright wall
    // gives -1, while a 20 degree ramp gives about -0.34 and passes.
    if (sky::Physics::raycast(point + glm::vec3(0, 0.8f, 0), ahead, kWallAhead, wall, solid) && glm::dot(wall.normal, ahead) < -0.5f)
        return refuse("facing a wall");
    return true;
}

glm::vec3 SafeReset::clearBehind(const glm::vec3& point, const glm::quat& facing, const sky::Rigidbody* car) {
    std::string why;
    if (isClear(point, facing, car, &why)) return point;
    glm::vec3 back = facing * glm::vec3(0, 0, -1);
    // Flattened so that the steps keep the point's height. A car facing straight up or down leaves
    // no direction to step in, hence the length check.
    back.y = 0;
    if (glm::length(back) > 1e-3f) {
        back = glm::normalize(back);
        // Tries 4, 8 and so on up to 28 m, nearest first, to cost the player as little road as
        // possible.
        for (float d = 4; d <= 30; d += 4)
            if (isClear(point + back * d, facing, car)) {
                sky::Log::debug("reset: " + why + " at the reset point; put back " + std::to_string((int)d) + " m before it");
                return point + back * d;
            }
    }
    sky::Log::warning("reset: " + why + " at the reset point and nothing clear behind it; using it anyway");
    return point;
}

}  // namespace stunts
