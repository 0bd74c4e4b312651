/*
 * Offers two hand-run tools for placing objects: one casts a ray down from each direct child and
 * moves the child to the hit point, the other stretches this object through stretchToCeiling.
 */
#include "game/props/ObjectsPosRayCast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/props/Ceiling.h"

namespace stunts {

SKY_REGISTER(ObjectsPosRayCast) {
    t.field("ScaleToSet", &ObjectsPosRayCast::ScaleToSet);
    t.tool("HitRaycast_", &ObjectsPosRayCast::HitRaycast_);
    t.tool("ChangeScale", &ObjectsPosRayCast::ChangeScale);
}

void ObjectsPosRayCast::HitRaycast_() {
    int moved = 0;
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        sky::Transform& child = gameObject().child(i)->transform();
        // A child with nothing below it stays where it is and is missing from the count in the
        // log.
        if (!sky::Physics::raycast(child.position(), glm::vec3(0, -1, 0), sky::Physics::kUnbounded, hit)) continue;
        // The child's origin lands on the surface, so a model whose origin is at its middle ends
        // up half sunk.
        child.setPosition(hit.point);
        ++moved;
    }
    sky::Log::debug("ObjectsPosRayCast: " + std::to_string(moved) + " of " + std::to_string(gameObject().childCount()) +
                   " objects put on the ground");
}

void ObjectsPosRayCast::ChangeScale() {
    // The stored field is a result, overwritten on each run.
    ScaleToSet = stretchToCeiling(transform(), kReach);
    sky::Log::debug("ObjectsPosRayCast: height scale " + std::to_string(ScaleToSet));
}

}  // namespace stunts
