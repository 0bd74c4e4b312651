// The aids of the vehicle package: damage, drive assist and flip control.
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/DriveAssist.h"
#include "engine/vehicle/FlipControl.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/VehicleRoot.h"
#include "engine/vehicle/Wheel.h"

namespace sky {

SKY_REGISTER(VehicleDamage) {
    t.field("minImpactSpeed", &VehicleDamage::minImpactSpeed);
    t.field("damagePerSpeed", &VehicleDamage::damagePerSpeed);
    t.field("maxDamage", &VehicleDamage::maxDamage);
    t.field("torqueLoss", &VehicleDamage::torqueLoss);
    t.field("steerPull", &VehicleDamage::steerPull);
    t.field("gripLoss", &VehicleDamage::gripLoss);
    t.method("repair", &VehicleDamage::repair);
}

SKY_REGISTER(DriveAssist) {
    t.field("downforce", &DriveAssist::downforce);
    t.field("stability", &DriveAssist::stability);
    t.field("rollStability", &DriveAssist::rollStability);
}

SKY_REGISTER(FlipControl) {
    t.field("flipPower", &FlipControl::flipPower);
    t.field("rotationCorrection", &FlipControl::rotationCorrection);
    t.field("stopFlip", &FlipControl::stopFlip);
    t.field("maxAirSpin", &FlipControl::maxAirSpin);
    t.field("stopFlipAngle", &FlipControl::stopFlipAngle);
    t.field("stopFlipPower", &FlipControl::stopFlipPower);
}

// ---- damage ----

void VehicleDamage::applyDamage(float amount, float side) {
    if (amount <= 0) return;
    float before = damage_;
    // The pull below uses damage_ - before, the damage really added after this clamp, so hits on a
    // car already at maxDamage do not shift it. Example: 0.3 from the left, then 0.1 from the
    // right, gives (-0.3 + 0.1) / 0.4 = -0.5, still a pull to the left.
    damage_ = std::clamp(damage_ + amount, 0.0f, std::max(0.0f, maxDamage));
    // The pull follows where the damage came from, weighted by how much each hit did.
    if (damage_ > 0) pullSide_ = std::clamp((pullSide_ * before + side * (damage_ - before)) / damage_, -1.0f, 1.0f);
}

void VehicleDamage::repair() {
    damage_ = 0;
    pullSide_ = 0;
}

float VehicleDamage::healthFactor() const { return std::clamp(1.0f - torqueLoss * damage_, 0.0f, 1.0f); }
float VehicleDamage::steerPullAngle() const { return steerPull * damage_ * pullSide_; }
float VehicleDamage::gripFactor() const { return std::clamp(1.0f - gripLoss * damage_, 0.0f, 1.0f); }

void VehicleDamage::onVehicleHit(const Collision& c, float closingSpeed) {
    // Without contacts there is no point to average, and the division below would be by zero.
    if (closingSpeed <= minImpactSpeed || c.contacts.empty()) return;
    glm::vec3 at(0.0f);
    for (const ContactPoint& p : c.contacts) at += p.point;
    at /= (float)c.contacts.size();
    // The side comes from the mean contact point in the car's own space; a hit exactly on the
    // centre line counts as right.
    float side = transform().inverseTransformPoint(at).x >= 0 ? 1.0f : -1.0f;
    // With the default settings a hit at 16 m/s does (16 - 6) * 0.02 = 0.2 damage.
    applyDamage((closingSpeed - minImpactSpeed) * damagePerSpeed, side);
}

// ---- drive assist ----

void DriveAssist::apply(VehicleRoot& car, float) {
    Rigidbody* rb = car.rigidbody();
    if (!rb || car.groundedWheels() == 0) return;
    const Transform& t = car.transform();
    glm::vec3 up = t.up();
    float speed = car.speed();
    // Pushes along the car's own down, not the world's, and grows with the square of speed: twice
    // as fast is four times the push.
    rb->addForce(-up * downforce * speed * speed, ForceMode::Acceleration);

    // The turn rate the steering asks for (a bicycle through the axles, rear steering
    // included); spin beyond it is damped.
    float front = 0, rear = 0, frontSteer = 0, rearSteer = 0;
    int nf = 0, nr = 0;
    for (const Wheel* w : car.wheels()) {
        float z = t.inverseTransformPoint(w->transform().position()).z;
        float steer = std::tan(glm::radians(w->steerAngle()));
        if (w->isFront()) front += z, frontSteer += steer, ++nf;
        else rear += z, rearSteer += steer, ++nr;
    }
    // Distance between the mean front and rear wheel positions. It is kept at 0.5 or more because
    // it divides below, and 2.6 stands in when either axle has no wheels.
    float wheelbase = nf && nr ? std::max(0.5f, front / nf - rear / nr) : 2.6f;
    // Rear wheels turned against the front add to the turn, while wheels all turned alike cancel
    // to 0, since the car then moves sideways without yawing.
    float turn = (nf ? frontSteer / nf : 0) - (nr ? rearSteer / nr : 0);
    float v = car.forwardSpeed();
    glm::vec3 w = car.localAngularVelocity();
    if (std::abs(v) > 3.0f) {
        // At 10 m/s with a turn of 0.1 and a wheelbase of 2.5 this asks for 0.4 rad/s. In reverse
        // v is negative, which turns the wanted rate round as well.
        float wanted = v * turn / wheelbase;
        rb->addTorque(up * (-stability * (w.y - wanted)), ForceMode::Acceleration);
    }
    // Damps pitch and roll; yaw stays 0 here because the torque above deals with it.
    rb->addRelativeTorque(glm::vec3(-rollStability * w.x, 0, -rollStability * w.z), ForceMode::Acceleration);
}

// ---- flip control ----

void FlipControl::apply(VehicleRoot& car, float) {
    Rigidbody* rb = car.rigidbody();
    if (!rb) return;
    const Transform& t = car.transform();
    glm::vec3 worldUp = VehicleRoot::worldUpDir();
    glm::vec3 w = car.localAngularVelocity();
    // Body contact counts too, so a car lying on its roof gets no air control.
    bool touching = car.groundedWheels() > 0 || rb->isColliding();

    if (!touching) {
        // Full accelerator and full brake cancel to 0, which hands the pitch axis over to the
        // levelling below.
        float pitchIn = std::clamp(std::clamp(car.accelInput, -1.0f, 1.0f) - std::clamp(car.brakeInput, 0.0f, 1.0f), -1.0f, 1.0f);
        float steer = std::clamp(car.steerInput, -1.0f, 1.0f);
        glm::vec3 push(flipPower.x * pitchIn, flipPower.y * steer, flipPower.z * steer);
        // Drops a push that would speed up a spin already at maxAirSpin; a push against the spin
        // still works.
        for (int a = 0; a < 3; ++a)
            if (push[a] * w[a] > 0 && std::abs(w[a]) >= maxAirSpin) push[a] = 0;

        // Ease back toward level (and the nose toward the direction of travel) on the axes
        // the player is not turning.
        glm::vec3 localUp = glm::inverse(t.rotation()) * worldUp;
        glm::vec3 lv = car.localVelocity();
        // localUp is (0, 1, 0) on a level car, so the pitch and roll angles are 0 there. The 0.5 *
        // spin terms damp the swing back.
        glm::vec3 correct(0.0f);
        if (pitchIn == 0 || flipPower.x == 0)
            correct.x = rotationCorrection.x * (std::atan2(localUp.z, localUp.y) - 0.5f * w.x);
        if (steer == 0 || flipPower.z == 0)
            correct.z = rotationCorrection.z * (-std::atan2(localUp.x, localUp.y) - 0.5f * w.z);
        // Below 2 m/s (squared, 4) in the car's floor plane the direction of travel means too
        // little to steer the nose by.
        if ((steer == 0 || flipPower.y == 0) && lv.x * lv.x + lv.z * lv.z > 4.0f)
            correct.y = rotationCorrection.y * (std::atan2(lv.x, lv.z) - 0.5f * w.y);
        if (push != glm::vec3(0.0f) || correct != glm::vec3(0.0f)) rb->addRelativeTorque(push + correct, ForceMode::Acceleration);
    }

    if (stopFlip && touching) {
        glm::vec3 up = t.up();
        float tilt = glm::degrees(std::acos(std::clamp(glm::dot(up, worldUp), -1.0f, 1.0f)));
        if (tilt > stopFlipAngle) {
            // Turning about this axis brings the car's up to the world's by the shortest way.
            // Exactly upside down the cross product is zero and cannot be normalized, so the
            // forward axis is used.
            glm::vec3 axis = glm::cross(up, worldUp);
            axis = glm::length(axis) > 1e-3f ? glm::normalize(axis) : t.forward();  // on its roof: roll over
            float spin = glm::dot(rb->angularVelocity(), axis);
            // The push fades as the car rights itself: with stopFlipPower 3 it reaches zero at 2
            // rad/s and brakes any faster spin.
            rb->addTorque(axis * (stopFlipPower - 1.5f * spin), ForceMode::Acceleration);
        }
    }
}

}  // namespace sky
