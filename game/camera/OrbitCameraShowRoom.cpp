/*
 * Turns pointer drags into a spin about the y axis that dies away. Within a frame update() adds
 * the drag, clears the spin on a new press, takes off the loss and only then turns the object, so
 * what is left in _xRotation carries over to the next frame.
 */
#include "game/camera/OrbitCameraShowRoom.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace stunts {

SKY_REGISTER(OrbitCameraShowRoom) {
    t.field("_lerpRate", &OrbitCameraShowRoom::_lerpRate);
    t.field("_xRotation", &OrbitCameraShowRoom::_xRotation);
    t.field("_yYRotation", &OrbitCameraShowRoom::_yYRotation);
    t.field("xMovement", &OrbitCameraShowRoom::xMovement);
    t.field("yMovement", &OrbitCameraShowRoom::yMovement);
    t.field("carSelection", &OrbitCameraShowRoom::carSelection);
}

void OrbitCameraShowRoom::drag() {
    if (!sky::Input::getMouseButton(0)) return;
    xMovement = sky::Input::getAxis("Mouse X");
    yMovement = sky::Input::getAxis("Mouse Y");
    _xRotation += xMovement;
    _yYRotation += yMovement;
}

void OrbitCameraShowRoom::start() { drag(); }

void OrbitCameraShowRoom::update() {
    sky::GameObject* panel = carSelection.get();
    if (panel && panel->activeInHierarchy()) drag();
    // Comes after drag(), so movement in the very frame of the press is dropped too.
    if (sky::Input::getMouseButtonDown(0)) _xRotation = _yYRotation = 0;
    // At a rate of 0.05 a spin of 10 falls to 9.5, then 9.025.
    _xRotation += (0.0f - _xRotation) * std::clamp(_lerpRate, 0.0f, 1.0f);
    // Cleared before use, so vertical drags never roll the object.
    _yYRotation = 0;
    glm::vec3 e = transform().eulerAngles();
    transform().setEulerAngles({e.x, e.y - _xRotation, e.z - _yYRotation});
}

}  // namespace stunts
