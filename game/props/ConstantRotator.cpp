/*
 * Turns the object by each frame's share of its per-second rate, and forecasts that turn for
 * MovingHazard's checks.
 */
#include "game/props/ConstantRotator.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace stunts {

SKY_REGISTER(ConstantRotator) {}

void ConstantRotator::update() { transform().rotate(perSecond() * sky::Time::deltaTime()); }

// The added turn multiplies on the right, which keeps it about the object's own axes.
glm::quat ConstantRotator::localRotationIn(float seconds) const {
    return transform().localRotation() * sky::quatFromEuler(perSecond() * seconds);
}

}  // namespace stunts
