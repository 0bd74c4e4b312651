/*
 * Turns its object toward the target each physics step and disables itself once the target is
 * near; if start() finds no target, it keeps its facing.
 */
#include "game/camera/LookAt_InDirection.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace stunts {

SKY_REGISTER(LookAt_InDirection) {
    t.field("target", &LookAt_InDirection::target);
    t.field("missionType", &LookAt_InDirection::missionType);
}

void LookAt_InDirection::start() {
    if (target) return;
    if (sky::GameObject* car = sky::GameObject::findWithTag("Car")) target = &car->transform();
}

void LookAt_InDirection::fixedUpdate() {
    sky::Transform* t = target.get();
    if (!t) return;
    glm::vec3 own = transform().position(), at = t->position();
    // Using the object's own height keeps it upright as it turns.
    glm::vec3 flat{at.x, own.y, at.z};
    if (glm::length(flat - own) > 1e-4f) transform().lookAt(flat);
    float near = missionType == "Stunt" ? 2.0f : 20.0f;
    // This distance includes height, unlike the facing. At 10 units a "Stunt" ring still turns,
    // while another kind has stopped.
    if (glm::length(at - own) < near) setEnabled(false);
}

}  // namespace stunts
