/*
 * Turns mouse drags and car changes into a camera pose on an orbit around the target. The work
 * happens in lateUpdate, which is idle unless StartRotation has armed a drag and button 0 is held,
 * or MoveToNextCar has set the progress back to 0. Yaw and pitch are kept between frames, so after
 * the transform is posed from outside, ResetPos must reload them or the next drag starts from the
 * old angles.
 */
#include "game/frontend/MouseOrbit.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/frontend/CarSelection.h"

namespace stunts {

SKY_REGISTER(MouseOrbit) {
    t.field("target", &MouseOrbit::target);
    t.field("distance", &MouseOrbit::distance);
    t.field("xSpeed", &MouseOrbit::xSpeed);
    t.field("ySpeed", &MouseOrbit::ySpeed);
    t.field("x", &MouseOrbit::x);
    t.field("y", &MouseOrbit::y);
    t.field("CamMoveSpeed", &MouseOrbit::CamMoveSpeed);
    t.field("initPos", &MouseOrbit::initPos);
    t.field("isMouseDown", &MouseOrbit::isMouseDown);
    t.field("isRotationActive", &MouseOrbit::isRotationActive);
    t.field("currentPos", &MouseOrbit::currentPos);
    t.field("currentRot", &MouseOrbit::currentRot);
    t.field("carSelection_", &MouseOrbit::carSelection_);
    t.method("ResetPos", &MouseOrbit::ResetPos);
    t.method("StartRotation", &MouseOrbit::StartRotation);
    t.method("MoveToNextCar", &MouseOrbit::MoveToNextCar);
}

namespace {
// Angles drift past a full turn while orbiting; bring them back before clamping.
float wrapAngle(float a) {
    // At most one turn is added or taken: 370 becomes 10, while exactly 360 stays.
    if (a < -360.0f) a += 360.0f;
    if (a > 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

// The names cross over: x is the yaw, taken from Euler y, and y is the pitch, taken from Euler x.
void MouseOrbit::readPose() {
    glm::vec3 e = transform().eulerAngles();
    x = e.y;
    y = e.x;
    currentPos = transform().position();
    currentRot = e;
}

void MouseOrbit::start() {
    CamMoveSpeed = 1.0f;
    isMouseDown = false;
    isRotationActive = false;
    readPose();
    // The flag is added to the constraints the body already has, so physics does not turn the rig
    // against the orbit.
    if (auto* body = getComponent<sky::Rigidbody>())
        body->setConstraints(body->constraints() | sky::RigidbodyConstraints::FreezeRotation);
}

void MouseOrbit::ResetPos() { readPose(); }

void MouseOrbit::StartRotation() { isRotationActive = true; }

void MouseOrbit::MoveToNextCar(sky::Transform* newtarget_) {
    CamMoveSpeed = 0.0f;
    // The start point has to be taken now, because lateUpdate overwrites the position while it
    // blends away from it.
    initPos = transform().position();
    target = newtarget_;
}

void MouseOrbit::lateUpdate() {
    distance += sky::Input::getAxis("Mouse ScrollWheel") * 5.0f;

    bool dragging = sky::Input::getMouseButton(0) && isRotationActive;
    bool moving = CamMoveSpeed < 1.0f;
    // Once neither a drag nor a move is running, rotation is disarmed, so the next drag needs a
    // new StartRotation.
    if (!dragging && !moving) {
        isMouseDown = false;
        isRotationActive = false;
        return;
    }
    sky::Transform* orbited = target.get();
    if (!orbited) return;

    // No jump on the first frame of a drag: deltas count from the second frame on.
    float yaw = 0.0f, pitch = 0.0f;
    if (isMouseDown) {
        yaw = sky::Input::getAxis("Mouse X") * xSpeed;
        pitch = sky::Input::getAxis("Mouse Y") * ySpeed;
    }
    isMouseDown = true;
    y -= pitch;
    if (moving) yaw = xSpeed;  // the camera swings on its own during a move
    x += yaw;

    y = std::clamp(wrapAngle(y), kMinPitch, kMaxPitch);
    x = wrapAngle(x);

    glm::quat rotation = sky::quatFromEuler({y, x, 0.0f});
    currentRot = {y, x, 0.0f};
    // Stepping back along the rotation's own forward axis keeps the target in the middle of the
    // view.
    glm::vec3 orbitPos = orbited->position() - (rotation * glm::vec3(0.0f, 0.0f, 1.0f)) * distance;
    currentPos = orbitPos;
    transform().setRotation(rotation);
    // At progress 0.25 the rig is a quarter of the way from initPos. Progress grows by 2 per
    // second, so a move takes about half a second; from 1 on, initPos no longer counts.
    transform().setPosition(glm::mix(initPos, orbitPos, std::clamp(CamMoveSpeed, 0.0f, 1.0f)));
    CamMoveSpeed += 2.0f * sky::Time::deltaTime();
}

}  // namespace stunts
