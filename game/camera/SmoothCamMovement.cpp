/*
 * Moves the camera toward targetPos by a growing share of the remaining way. CamMovement() sets
 * the target and restarts the glide; lateUpdate() advances it and, after about a second, enables
 * the orbit component.
 */
#include "game/camera/SmoothCamMovement.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace stunts {

SKY_REGISTER(SmoothCamMovement) {
    t.field("speed", &SmoothCamMovement::speed);
    t.field("targetPos", &SmoothCamMovement::targetPos);
    t.field("mouseOrbit_", &SmoothCamMovement::mouseOrbit_);
    t.method("CamMovement", &SmoothCamMovement::CamMovement);
}

void SmoothCamMovement::CamMovement(sky::GameObject* carPos) {
    speed = 0;
    targetPos = carPos;
}

void SmoothCamMovement::lateUpdate() {
    sky::GameObject* target = targetPos.get();
    if (!target) return;
    speed += sky::Time::deltaTime();
    glm::vec3 from = transform().position(), to = target->transform().position();
    // Starts from the present position, not the glide's first one: at speed 0.5 half of what
    // remains is covered in that frame, and from 1 on the camera sits on the target.
    transform().setPosition(from + (to - from) * std::clamp(speed, 0.0f, 1.0f));
    if (speed > 1)
        if (sky::Component* orbit = mouseOrbit_.get(); orbit && !orbit->enabled()) orbit->setEnabled(true);
}

}  // namespace stunts
