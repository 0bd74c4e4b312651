/*
 * Keeps the camera on a sphere around currentTarget. start() reads the opening angles from the
 * transform; from then on x, y and distance are the state, and lateUpdate() rebuilds position and
 * rotation from them each frame. It runs late so that targets moved in update() are already in
 * place. With an empty target list nothing moves at all.
 */
#include "game/camera/MouseOrbitCycle.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace stunts {

SKY_REGISTER(MouseOrbitCycle) {
    t.field("gameObjectArray", &MouseOrbitCycle::gameObjectArray);
    t.field("distance", &MouseOrbitCycle::distance);
    t.field("xSpeed", &MouseOrbitCycle::xSpeed);
    t.field("ySpeed", &MouseOrbitCycle::ySpeed);
    t.field("yMinLimit", &MouseOrbitCycle::yMinLimit);
    t.field("yMaxLimit", &MouseOrbitCycle::yMaxLimit);
    t.field("zoomRate", &MouseOrbitCycle::zoomRate);
    t.field("currentTarget", &MouseOrbitCycle::currentTarget);
    t.field("x", &MouseOrbitCycle::x);
    t.field("y", &MouseOrbitCycle::y);
    t.field("currentCounter", &MouseOrbitCycle::currentCounter);
}

// Brings 370 to 10, but 800 only to 440, which the clamp then cuts to the upper limit. Limits
// given in the wrong order are swapped, since std::clamp needs the lower one first.
float MouseOrbitCycle::clampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, std::min(min, max), std::max(min, max));
}

void MouseOrbitCycle::start() {
    glm::vec3 e = transform().eulerAngles();
    x = e.y;
    y = e.x;
    if (!gameObjectArray.empty() && gameObjectArray.front()) currentTarget = &gameObjectArray.front()->transform();
}

void MouseOrbitCycle::lateUpdate() {
    if (gameObjectArray.empty()) return;
    if (sky::Input::getMouseButtonUp(0)) {
        // With three targets the counter runs 0, 1, 2, 0. An empty entry leaves currentTarget
        // null, so the view rests until a later release reaches a filled one.
        currentCounter = currentCounter + 1 >= (int)gameObjectArray.size() ? 0 : currentCounter + 1;
        sky::GameObject* next = gameObjectArray[currentCounter].get();
        currentTarget = next ? &next->transform() : nullptr;
    }
    x += sky::Input::getAxis("Mouse X") * xSpeed * 0.02f;
    y -= sky::Input::getAxis("Mouse Y") * ySpeed * 0.02f;
    // The step grows with the distance, so zooming feels alike near and far: at distance 3, rate
    // 25, a 0.02 s frame and a wheel value of 0.1 it is 0.15.
    distance -= sky::Input::getAxis("Mouse ScrollWheel") * sky::Time::deltaTime() * (float)zoomRate * std::abs(distance);
    y = clampAngle(y, (float)yMinLimit, (float)yMaxLimit);
    sky::Transform* target = currentTarget.get();
    if (!target) return;  // a target destroyed since: the view stays where it is
    glm::quat rotation = sky::quatFromEuler({y, x, 0});
    transform().setRotation(rotation);
    // Backing off along the rotated z axis puts the target straight ahead, at the given distance.
    transform().setPosition(rotation * glm::vec3(0, 0, -distance) + target->position());
}

}  // namespace stunts
