/*
 * Watches a loose body's height each physics step, and forecasts its path from its present
 * velocity for the hazard checks in MovingHazard.
 */
#include "game/props/FallAway.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace stunts {

SKY_REGISTER(FallAway) { t.field("belowY", &FallAway::belowY); }

void FallAway::fixedUpdate() {
    if (transform().position().y < belowY) sky::destroy(gameObject());
}

bool FallAway::moving() const {
    const sky::Rigidbody* rb = getComponent<sky::Rigidbody>();
    return rb && !rb->isKinematic();
}

// Allows four seconds at the present speed: 5 m/s gives 20 m. Without a body it is 0.
float FallAway::travel() const {
    const sky::Rigidbody* rb = getComponent<sky::Rigidbody>();
    return rb ? glm::length(rb->velocity()) * 4.0f : 0.0f;
}

// The forecast is a straight line that leaves gravity out. It is worked out in world space, as the
// velocity is, then taken into the parent's space because the caller applies the parent's matrix
// again.
glm::vec3 FallAway::localPositionIn(float seconds) const {
    const sky::Rigidbody* rb = getComponent<sky::Rigidbody>();
    glm::vec3 p = transform().position() + (rb ? rb->velocity() * seconds : glm::vec3(0.0f));
    const sky::Transform* parent = transform().parent();
    return parent ? parent->inverseTransformPoint(p) : p;
}

}  // namespace stunts
