/*
 * Carries its object round the pivot by a small turn each frame, scaled by the frame time so that
 * the pace doesn't depend on the frame rate. Without a pivot it stays put.
 */
#include "game/camera/RotateAroundCamera.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace stunts {

SKY_REGISTER(RotateAroundCamera) {
    t.field("rotateAroundPoint", &RotateAroundCamera::rotateAroundPoint);
}

void RotateAroundCamera::update() {
    sky::Transform* pivot = rotateAroundPoint.get();
    if (!pivot) return;
    glm::quat turn = glm::angleAxis(glm::radians(kDegreesPerSecond * sky::Time::deltaTime()), glm::vec3(0, 1, 0));
    sky::Transform& self = transform();
    glm::vec3 p = pivot->position();
    // The offset from the pivot is turned, which keeps radius and height; the same turn on the
    // rotation keeps the pivot at the same place in view.
    self.setPosition(p + turn * (self.position() - p));
    self.setRotation(turn * self.rotation());
}

}  // namespace stunts
