#include "game/camera/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/vehicle/VehicleRoot.h"

namespace stunts {

SKY_REGISTER(SmoothFollow) {
    t.field("target", &SmoothFollow::target);
    t.field("distance", &SmoothFollow::distance);
    t.field("height", &SmoothFollow::height);
    t.field("heightDamping", &SmoothFollow::heightDamping);
    t.field("rotationDamping", &SmoothFollow::rotationDamping);
    t.method("AddCameraYOffset", &SmoothFollow::AddCameraYOffset);
}

float SmoothFollow::lerpAngle(float from, float to, float t) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

// Once a frame after the car moved, toward the car as drawn (between physics steps): a
// follow at the physics rate would judder against a display at another rate.
void SmoothFollow::lateUpdate() {
    if (!target) {
        sky::GameObject* pivot = sky::GameObject::findWithTag("CameraPivot");
        if (!pivot) return;
        target = &pivot->transform();
    }
    sky::Transform& t = *target;
    float dt = sky::Time::deltaTime();
    const glm::vec3 targetPos = t.renderPosition();
    float wantedHeading = sky::eulerFromQuat(t.renderRotation()).y;
    float wantedHeight = targetPos.y + height;
    sky::Transform& self = transform();
    float heading = lerpAngle(self.eulerAngles().y, wantedHeading, rotationDamping * dt);
    float camHeight = self.position().y + (wantedHeight - self.position().y) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
    glm::quat turn = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0));
    glm::vec3 pos = targetPos - turn * glm::vec3(0, 0, 1) * distance;
    pos.y = camHeight;
    self.setPosition(pos);
    // Square to gravity: under reversed gravity the view turns over with the car.
    self.lookAt(targetPos, sky::VehicleRoot::worldUpDir());
}

void SmoothFollow::AddCameraYOffset(float y) {
    if (!target) return;
    glm::vec3 e = target->localEulerAngles();
    target->setLocalEulerAngles({e.x, y, e.z});
}

}  // namespace stunts
