/*
 * Places the camera after the frame's updates: lateUpdate settles which car to follow and listens
 * for its collisions, then follow computes the wanted position, smooths it, and lets the clearance
 * shorten it. The smoothed position is stored apart from the pulled-in one, so a wall does not
 * disturb the smoothing. Collisions only raise shake_; follow turns it into a jolt of the look-at
 * point and lets it fade.
 */
#include "engine/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleRoot.h"

namespace sky {

SKY_REGISTER(ChaseCamera) {
    t.field("vehicle", &ChaseCamera::vehicle);
    t.field("distance", &ChaseCamera::distance);
    t.field("height", &ChaseCamera::height);
    t.field("yawAngle", &ChaseCamera::yawAngle);
    t.field("pitchAngle", &ChaseCamera::pitchAngle);
    t.field("minFieldOfView", &ChaseCamera::minFieldOfView);
    t.field("maxFieldOfView", &ChaseCamera::maxFieldOfView);
    t.field("fovSpeed", &ChaseCamera::fovSpeed);
    t.field("followRate", &ChaseCamera::followRate);
    t.field("crashShake", &ChaseCamera::crashShake);
    t.field("renderingEnabled", &ChaseCamera::renderingEnabled);
    t.field("collisionRadius", &ChaseCamera::collisionRadius);
    t.field("minDistance", &ChaseCamera::minDistance);
    t.field("easeOutRate", &ChaseCamera::easeOutRate);
    t.field("reach", &ChaseCamera::reach);
}

namespace {
constexpr float kLookHeight = 0.8f;   // the point looked at, above the car's origin
constexpr float kShakeDecay = 4.0f;   // per second
}  // namespace

// The listener captures this, so it has to be gone before the component is. Clearing subscribed_
// also makes lateUpdate subscribe afresh if the component is enabled again.
void ChaseCamera::unsubscribe() {
    if (VehicleRoot* car = subscribed_.get()) car->removeCollisionListener(listener_);
    subscribed_.reset();
    listener_ = 0;
}

void ChaseCamera::onDisable() { unsubscribe(); }
void ChaseCamera::onDestroy() { unsubscribe(); }

void ChaseCamera::lateUpdate() {
    VehicleRoot* car = vehicle.get();
    // Without a car the search runs again each frame. Clearing placed_ makes the camera jump to a
    // newly found car instead of gliding across the scene.
    if (!car) {
        car = GameObject::findObjectOfType<VehicleRoot>();
        vehicle = car;
        placed_ = false;
    }
    if (!car) return;
    if (subscribed_.get() != car) {
        unsubscribe();
        listener_ = car->addCollisionListener([this](VehicleRoot&, const Collision& c) {
            // An impact at 7.5 m/s gives 0.5, which with crashShake 0.5 is 0.25 m of shake. The
            // max below keeps a light touch from cutting short a stronger shake.
            float hard = std::clamp(glm::length(c.relativeVelocity) / 15.0f, 0.2f, 1.0f);
            shake_ = std::max(shake_, crashShake * hard);
        });
        subscribed_ = car;
    }
    follow(*car);
}

void ChaseCamera::follow(VehicleRoot& car) {
    float dt = Time::deltaTime();
    // Follows the car as drawn (between physics steps), so car and view move together.
    const Transform& ct = car.transform();
    const glm::vec3 carPos = ct.renderPosition();
    glm::vec3 f = ct.renderRotation() * glm::vec3(0, 0, 1);
    // With the nose straight up or down there is no horizontal direction to take a heading from,
    // so 0 is used.
    float heading = glm::length(glm::vec2(f.x, f.z)) > 1e-4f ? std::atan2(f.x, f.z) : 0.0f;
    // Pitch is applied before yaw, so the camera rises first and then swings round the vertical
    // axis. At the default 10 degrees and distance 6.5 it rises about 1.1 m on top of height.
    glm::quat around = glm::angleAxis(heading + glm::radians(yawAngle), glm::vec3(0, 1, 0)) *
                       glm::angleAxis(glm::radians(pitchAngle), glm::vec3(1, 0, 0));
    glm::vec3 wanted = carPos + glm::vec3(0, height, 0) + around * glm::vec3(0, 0, -distance);
    // The exponential makes the smoothing independent of frame rate: at rate 8, one step of 1/30 s
    // closes about 23% of the gap, the same as two steps of 1/60 s.
    smoothed_ = placed_ ? smoothed_ + (wanted - smoothed_) * (1.0f - std::exp(-followRate * dt)) : wanted;
    if (!placed_) clearance_.reset();
    placed_ = true;
    glm::vec3 pivot = carPos + glm::vec3(0, kLookHeight, 0);
    transform().setPosition(clearance_.place(pivot, smoothed_, car.gameObject().getComponent<Rigidbody>(), dt,
                                             collisionRadius, minDistance, easeOutRate));
    reach = clearance_.reach();

    // The shake moves the view, not the follow position, so it dies away without drift.
    shakeTime_ += dt;
    shake_ *= std::exp(-kShakeDecay * dt);
    glm::vec3 jolt = shake_ * glm::vec3(std::sin(shakeTime_ * 37.0f), std::sin(shakeTime_ * 53.0f + 1.0f), 0.0f);
    // Square to gravity: under reversed gravity the view turns over with the car.
    transform().lookAt(carPos + glm::vec3(0, kLookHeight, 0) + jolt, VehicleRoot::worldUpDir());

    // At 30 m/s with the defaults the share is 0.5 and the view 69 degrees; a fovSpeed of 0 holds
    // the minimum and avoids the division.
    float share = fovSpeed > 0 ? std::clamp(car.speed() / fovSpeed, 0.0f, 1.0f) : 0.0f;
    fieldOfView_ = minFieldOfView + (maxFieldOfView - minFieldOfView) * share;
}

}  // namespace sky
