/*
 * Orbits a target by yaw and pitch, driven by the input fields and easing back when they are zero.
 * initialize sets up the orbit and places the camera at once; after that each lateUpdate updates
 * the angles, moves smoothed_ toward wantedPosition, and passes it through clear, which shortens
 * it where geometry is in the way. distance_ and height_ are working copies made by retune, so a
 * change to the public fields shows only after retune or initialize.
 */
#include "engine/vehicle/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleRoot.h"

namespace sky {

SKY_REGISTER(OrbitCamera) {
    t.field("target", &OrbitCamera::target);
    t.field("distance", &OrbitCamera::distance);
    t.field("height", &OrbitCamera::height);
    t.field("lookHeight", &OrbitCamera::lookHeight);
    t.field("stayFlat", &OrbitCamera::stayFlat);
    t.field("xInput", &OrbitCamera::xInput);
    t.field("yInput", &OrbitCamera::yInput);
    t.field("xSpeed", &OrbitCamera::xSpeed);
    t.field("ySpeed", &OrbitCamera::ySpeed);
    t.field("followRate", &OrbitCamera::followRate);
    t.field("returnRate", &OrbitCamera::returnRate);
    t.field("fieldOfView", &OrbitCamera::fieldOfView);
    t.field("collisionRadius", &OrbitCamera::collisionRadius);
    t.field("minDistance", &OrbitCamera::minDistance);
    t.field("easeOutRate", &OrbitCamera::easeOutRate);
    t.field("reach", &OrbitCamera::reach);
    t.method("initialize", &OrbitCamera::initialize);
}

namespace {
constexpr float kSteepForward = 0.35f;  // horizontal share of the forward below which the heading is held

// Maps an angle into -180 up to but not including 180. fmod keeps the sign of its input, hence the
// added turn: -190 becomes -10, then 350, then 170.
float wrap180(float deg) {
    deg = std::fmod(deg + 180.0f, 360.0f);
    if (deg < 0) deg += 360.0f;
    return deg - 180.0f;
}
}  // namespace

void OrbitCamera::start() {
    if (target && !initialized_) initialize();
}

// Starts again from the public values, so repeated calls do not add the car's changes twice.
void OrbitCamera::retune() {
    distance_ = distance;
    height_ = height;
    if (Transform* t = target.get())
        if (VehicleRoot* car = t->gameObject().getComponentInParent<VehicleRoot>()) {
            distance_ += car->cameraDistanceChange;
            height_ += car->cameraHeightChange;
        }
}

// The order matters: wantedPosition reads the distances, angles and heading set before it. Without
// a target initialized_ stays false, and lateUpdate tries again once there is one.
void OrbitCamera::initialize() {
    retune();
    yaw_ = pitch_ = 0;
    Transform* t = target.get();
    if (!t) return;
    glm::vec3 f = t->forward();
    // Set here because wantedPosition leaves heading_ alone when the target starts out steep.
    heading_ = glm::length(glm::vec2(f.x, f.z)) > 1e-4f ? std::atan2(f.x, f.z) : 0.0f;
    smoothed_ = wantedPosition(*t);
    // After the reset the clearance takes its distance at once, so the zero dt in the next call
    // does no harm.
    clearance_.reset();
    transform().setPosition(clear(*t, smoothed_, 0));
    glm::vec3 up = stayFlat ? VehicleRoot::worldUpDir() : t->renderRotation() * glm::vec3(0, 1, 0);
    transform().lookAt(t->renderPosition() + up * lookHeight, up);
    initialized_ = true;
}

glm::vec3 OrbitCamera::wantedPosition(const Transform& t) {
    // Level: behind the target's heading only. Tilting: in the target's own frame. The
    // target as drawn, between physics steps.
    glm::quat base = t.renderRotation();
    if (stayFlat) {
        // Nose up or down (up a wall, through a loop) the heading is kept from before, so
        // the camera does not swing round.
        glm::vec3 f = base * glm::vec3(0, 0, 1);
        // The threshold 0.35 is reached with the nose about 70 degrees up or down; beyond that a
        // small wobble could flip the heading.
        if (glm::length(glm::vec2(f.x, f.z)) > kSteepForward) heading_ = std::atan2(f.x, f.z);
        base = glm::angleAxis(heading_, glm::vec3(0, 1, 0));
    }
    glm::quat orbit = glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitch_), glm::vec3(1, 0, 0));
    return t.renderPosition() + base * orbit * glm::vec3(0, height_, -distance_);
}

// Both places that move the camera pass through here, so placedAt_ holds the last position this
// component chose, and lateUpdate can tell when something else has moved it.
glm::vec3 OrbitCamera::clear(const Transform& t, const glm::vec3& wanted, float dt) {
    glm::vec3 up = stayFlat ? VehicleRoot::worldUpDir() : t.renderRotation() * glm::vec3(0, 1, 0);
    const Rigidbody* body = t.gameObject().getComponentInParent<Rigidbody>();
    glm::vec3 at = clearance_.place(t.renderPosition() + up * lookHeight, wanted, body, dt, collisionRadius, minDistance, easeOutRate);
    reach = clearance_.reach();
    placedAt_ = at;
    return at;
}

void OrbitCamera::lateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    if (!initialized_) initialize();
    float dt = Time::deltaTime();
    if (xInput != 0 || yInput != 0) {
        yaw_ = wrap180(yaw_ + xInput * xSpeed * dt);
        // Positive pitch lifts the camera; the limits keep it from passing over the top of the
        // target.
        pitch_ = std::clamp(pitch_ + yInput * ySpeed * dt, -20.0f, 60.0f);
    } else {
        // Released, the orbit swings back behind the target.
        float k = std::min(1.0f, returnRate * dt);
        // yaw_ lies within half a turn of zero, so shrinking it returns the short way round; k
        // stops at 1 so a long frame lands on zero instead of swinging past.
        yaw_ -= wrap180(yaw_) * k;
        pitch_ -= pitch_ * k;
    }
    // Moved from outside by more than a millimetre, the camera eases back from where it was put.
    // The test uses placedAt_, as smoothed_ differs from the real position whenever a wall pulls
    // the camera in.
    if (glm::length(transform().position() - placedAt_) > 1e-3f) smoothed_ = transform().position();
    smoothed_ += (wantedPosition(*t) - smoothed_) * (1.0f - std::exp(-followRate * dt));
    transform().setPosition(clear(*t, smoothed_, dt));
    glm::vec3 up = stayFlat ? VehicleRoot::worldUpDir() : t->renderRotation() * glm::vec3(0, 1, 0);
    // Aims after the move, at the same point clear used as its pivot, so the cleared line is the
    // line of sight.
    transform().lookAt(t->renderPosition() + up * lookHeight, up);
}

}  // namespace sky
