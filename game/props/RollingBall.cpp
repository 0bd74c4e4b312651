/*
 * Drives a test ball from the keyboard in the main camera's frame, and does nothing while there is
 * no main camera or no rigid body.
 */
#include "game/props/RollingBall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace stunts {

SKY_REGISTER(RollingBall) {}

void RollingBall::fixedUpdate() {
    sky::Camera* cam = sky::Camera::main();
    sky::Rigidbody* rb = getComponent<sky::Rigidbody>();
    if (!cam || !rb) return;
    const glm::vec3 forward = cam->transform().forward(), up = cam->transform().up();
    if (sky::Input::getKey("up") || sky::Input::getKey("w")) rb->addForce(forward * kForward);
    // kBack is negative, so the same forward vector pushes backwards. With both keys held the two
    // forces add up to 200 forward.
    if (sky::Input::getKey("down") || sky::Input::getKey("s")) rb->addForce(forward * kBack);
    // The up vector itself serves as the angles in degrees: under a level camera it is (0, 1, 0),
    // one degree for each physics step the key is held.
    if (sky::Input::getKey("right") || sky::Input::getKey("d")) transform().rotate(up, true);
    if (sky::Input::getKey("left") || sky::Input::getKey("a")) transform().rotate(-up, true);
}

}  // namespace stunts
