/*
 * Turns its object to the car each physics step, looking the car up by tag while the reference is
 * empty.
 */
#include "game/camera/LookAt.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace stunts {

SKY_REGISTER(LookAt) {
    t.field("car_", &LookAt::car_);
}

void LookAt::fixedUpdate() {
    sky::GameObject* car = car_.get();
    if (!car) {
        car_ = sky::GameObject::findWithTag("Car");
        return;
    }
    glm::vec3 at = car->transform().position();
    // At the same point there is no direction to look in.
    if (glm::length(at - transform().position()) > 1e-4f) transform().lookAt(at);
}

}  // namespace stunts
