/*
 * Turns the target's position into pedal and steering inputs for the car, once per fixed step. The
 * cases are tried in order: no target, backing out, close enough, then normal driving. Backing out
 * comes before the arrival test, so once begun it runs its full time. Normal driving feeds the
 * stuck timer that starts the next one.
 */
#include "engine/vehicle/FollowAI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/vehicle/VehicleRoot.h"

namespace sky {

SKY_REGISTER(FollowAI) {
    t.field("target", &FollowAI::target);
    t.field("followDistance", &FollowAI::followDistance);
    t.field("speedLimit", &FollowAI::speedLimit);
    t.field("turnSlowdown", &FollowAI::turnSlowdown);
    t.field("fullSteerAngle", &FollowAI::fullSteerAngle);
    t.field("stuckSpeed", &FollowAI::stuckSpeed);
    t.field("stuckTime", &FollowAI::stuckTime);
    t.field("reverseTime", &FollowAI::reverseTime);
    t.field("arrivalBraking", &FollowAI::arrivalBraking);
}

void FollowAI::fixedUpdate() {
    if (!car_) car_ = getComponentInParent<VehicleRoot>();
    VehicleRoot* car = car_.get();
    Transform* goal = target.get();
    if (!car) return;
    if (!goal) {
        car->setAccel(0);
        return;
    }
    const float dt = Time::fixedDeltaTime();
    const Transform& t = car->transform();
    // The offset is turned into the car's own frame, x to the right and z ahead; dropping y leaves
    // height differences out of distance and angle.
    glm::vec3 local = glm::inverse(t.rotation()) * (goal->position() - t.position());
    local.y = 0;
    float distance = glm::length(local);
    float angle = glm::degrees(std::atan2(local.x, local.z));  // positive: target to the right
    float v = car->forwardSpeed();
    reached_ = distance <= followDistance;

    if (reverseLeft_ > 0) {
        // Backing out turns the nose toward the target: steer the other way.
        reverseLeft_ -= dt;
        car->setAccel(-1);
        car->setBrake(0);
        car->setEbrake(0);
        car->setSteer(angle > 0 ? -1.0f : 1.0f);
        return;
    }
    if (reached_) {
        car->setAccel(0);
        car->setSteer(0);
        // The brake lets go before the stop and the handbrake holds the car, or brake-is-reverse
        // would take the held brake for a wish to back away.
        car->setBrake(v > 1.5f ? 1.0f : 0.0f);
        car->setEbrake(v <= 1.5f ? 1.0f : 0.0f);
        stuckFor_ = 0;
        return;
    }

    float steer = std::clamp(angle / std::max(1.0f, fullSteerAngle), -1.0f, 1.0f);
    float turn = std::clamp(std::abs(angle) / 90.0f, 0.0f, 1.0f);
    // A target 45 degrees aside gives turn 0.5, so the default 38 m/s drops to 25.65; from 90
    // degrees on it is 13.3.
    float wanted = speedLimit * (1.0f - (1.0f - turnSlowdown) * turn);
    // The speed from which arrivalBraking can still stop in the distance left, sqrt(2ad): 16 m
    // away with followDistance 6 gives 10, plus 2. The extra 2 m/s keeps the car rolling over the
    // last stretch.
    wanted = std::min(wanted, std::sqrt(2.0f * std::max(0.1f, arrivalBraking) * std::max(0.0f, distance - followDistance)) + 2.0f);
    float accel = 0, brake = 0;
    // Between wanted and 4 m/s above it a light throttle is held, so the car does not flicker
    // between gas and brake.
    if (v < wanted) accel = std::clamp((wanted - v) / 4.0f + 0.3f, 0.0f, 1.0f);
    else if (v > wanted + 4.0f) brake = std::clamp((v - wanted) / 10.0f, 0.0f, 1.0f);
    else accel = 0.2f;

    // Slow driving counts as stuck only while the throttle asks for real speed; a single step that
    // fails the test starts the count again.
    if (accel > 0.4f && std::abs(v) < stuckSpeed) stuckFor_ += dt;
    else stuckFor_ = 0;
    if (stuckFor_ > stuckTime) {
        // Takes effect on the next step; this one still sends the forward inputs below.
        reverseLeft_ = reverseTime;
        stuckFor_ = 0;
    }
    car->setAccel(accel);
    car->setBrake(brake);
    car->setEbrake(0);
    car->setSteer(steer);
}

}  // namespace sky
