#include "engine/vehicle/Wheel.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleRoot.h"

namespace sky {

SKY_REGISTER(Wheel) {
    t.field("radius", &Wheel::radius);
    t.field("width", &Wheel::width);
    t.field("suspensionDistance", &Wheel::suspensionDistance);
    t.field("spring", &Wheel::spring);
    t.field("damper", &Wheel::damper);
    t.field("forwardFriction", &Wheel::forwardFriction);
    t.field("sidewaysFriction", &Wheel::sidewaysFriction);
    t.field("slipAngle", &Wheel::slipAngle);
    t.field("brakeTorque", &Wheel::brakeTorque);
    t.field("handbrakeTorque", &Wheel::handbrakeTorque);
    t.field("rollingResistance", &Wheel::rollingResistance);
    t.field("tyreForceHeight", &Wheel::tyreForceHeight);
    t.field("steerFactor", &Wheel::steerFactor);
    t.field("driveFactor", &Wheel::driveFactor);
    t.field("brakeFactor", &Wheel::brakeFactor);
    t.field("handbrakeFactor", &Wheel::handbrakeFactor);
    t.field("gripMultiplier", &Wheel::gripMultiplier);
}

namespace {
constexpr float kMinSlipSpeed = 0.5f;   // m/s of sideways slip for full grip at walking pace
constexpr float kBumpStop = 0.5f;       // share of the wheel's downward speed the bump stop takes per step
constexpr float kMaxLoadShare = 2.5f;   // grip stops growing beyond this many times a quarter of the weight
}  // namespace

void Wheel::awake() {
    anchor_ = transform().localPosition();
    restRotation_ = transform().localRotation();
    anchored_ = true;
}

void Wheel::onEnable() {
    root_ = getComponentInParent<VehicleRoot>();
    if (VehicleRoot* r = root_.get()) r->registerWheel(this);
}

void Wheel::onDisable() {
    if (VehicleRoot* r = root_.get()) r->unregisterWheel(this);
    grounded_ = false;
}

Collider* Wheel::groundCollider() const { return ground_.get(); }

float Wheel::compression() const {
    if (!grounded_ || suspensionDistance <= 0) return 0;
    return std::clamp(1.0f - extension_ / suspensionDistance, 0.0f, 1.0f);
}

float Wheel::rpm() const { return spinSpeed_ * 60.0f / (2.0f * glm::pi<float>()); }

bool Wheel::isFront() const { return anchor_.z > 0; }

void Wheel::simulate(float dt, Rigidbody& body, const WheelCommand& cmd, int wheelCount) {
    Transform* mount = transform().parent();
    if (!mount || !anchored_) return;
    steerAngle_ = cmd.steerAngle * steerFactor;
    glm::vec3 up = mount->up();
    glm::vec3 top = mount->transformPoint(anchor_);
    float r = std::max(0.01f, radius);
    float travel = std::max(0.0f, suspensionDistance);
    float dtSafe = std::max(dt, 1e-4f);

    // The ray starts a wheel radius above the mount, so a wheel pushed past its travel (a
    // hard landing) still finds the ground it is in.
    RaycastHit hit;
    QueryOptions q;
    q.hitTriggers = false;
    q.ignoreBody = &body;
    grounded_ = Physics::raycast(top + up * r, -up, travel + 2 * r, hit, q);
    hit.distance -= r;
    if (!grounded_) {
        // In the air the wheel hangs at full travel and spins with the drive or slows with the brakes.
        extension_ = travel;
        lastCompression_ = 0;
        suspensionForce_ = 0;
        ground_.reset();
        forwardSlip_ = sidewaysSlip_ = 0;
        float brake = cmd.brake * brakeFactor + cmd.handbrake * handbrakeFactor;
        spinSpeed_ += cmd.driveTorque / (20.0f * r * r) * dt;
        spinSpeed_ *= std::max(0.0f, 1.0f - (0.3f + 8.0f * brake) * dt);
        return;
    }
    contactPoint_ = hit.point;
    contactNormal_ = hit.normal;
    ground_ = hit.collider;
    extension_ = std::clamp(hit.distance - r, 0.0f, travel);

    // Suspension: spring and damper along the contact normal, never pulling the car down.
    float compressed = travel - extension_;
    float compressionSpeed = (compressed - lastCompression_) / dtSafe;
    lastCompression_ = compressed;
    float force = std::max(0.0f, spring * compressed + damper * compressionSpeed);
    float massShare = body.mass() / std::max(1, wheelCount);
    if (hit.distance < r) {
        // Past full travel the bump stop takes the wheel's share of the downward speed,
        // all of it: it gives nothing back, so a hard landing does not bounce.
        float down = -glm::dot(body.pointVelocity(hit.point), hit.normal);
        force += std::max(0.0f, down) * massShare / dtSafe * kBumpStop;
    }
    suspensionForce_ = force;
    body.addForceAtPosition(contactNormal_ * force, contactPoint_);

    // The tyre's axes on the ground.
    glm::vec3 n = contactNormal_;
    glm::vec3 fwd = glm::angleAxis(glm::radians(steerAngle_), up) * mount->forward();
    fwd -= n * glm::dot(fwd, n);
    if (glm::length(fwd) < 1e-4f) return;
    fwd = glm::normalize(fwd);
    glm::vec3 side = glm::normalize(glm::cross(n, fwd));  // to the tyre's right
    glm::vec3 v = body.pointVelocity(contactPoint_);
    Rigidbody* groundBody = hit.rigidbody();
    if (groundBody && !groundBody->isKinematic()) v -= groundBody->pointVelocity(contactPoint_);
    else if (groundBody) v -= groundBody->velocity();
    float vLong = glm::dot(v, fwd);
    float vLat = glm::dot(v, side);
    forwardSlip_ = vLong;
    sidewaysSlip_ = vLat;

    float quarterWeight = body.mass() * glm::length(Physics::gravity()) / std::max(1, wheelCount);
    float load = std::min(force, kMaxLoadShare * std::max(quarterWeight, 1.0f)) * std::max(0.0f, gripMultiplier);

    // Along the tyre: drive, brakes (never more than it takes to stop) and rolling resistance.
    float handbrake = cmd.handbrake * handbrakeFactor;
    float brakeForce = (cmd.brake * brakeFactor * brakeTorque + handbrake * handbrakeTorque) / r;
    float stopForce = std::abs(vLong) * massShare / dtSafe * 0.5f;
    float longForce = cmd.driveTorque / r - std::copysign(std::min(brakeForce, stopForce), vLong);
    longForce -= vLong * rollingResistance * load / std::max(1.0f, std::abs(vLong));
    float maxLong = forwardFriction * load;
    bool spinning = std::abs(longForce) > maxLong;
    longForce = std::clamp(longForce, -maxLong, maxLong);

    // Across it: grip grows with the slip up to its limit; a locked rear slides.
    float slipRef = std::max(kMinSlipSpeed, std::abs(vLong) * std::tan(glm::radians(std::max(0.5f, slipAngle))));
    float latGrip = sidewaysFriction * load * (handbrake > 0.5f ? 0.45f : 1.0f);
    float latForce = -latGrip * std::clamp(vLat / slipRef, -1.0f, 1.0f);

    // Both together stay within the grip circle.
    if (maxLong > 0 && latGrip > 0) {
        float use = (longForce / maxLong) * (longForce / maxLong) + (latForce / latGrip) * (latForce / latGrip);
        if (use > 1) {
            float k = 1.0f / std::sqrt(use);
            longForce *= k;
            latForce *= k;
        }
    }
    glm::vec3 tyreForce = fwd * longForce + side * latForce;
    glm::vec3 com = body.worldCenterOfMass();
    glm::vec3 at = contactPoint_ + up * (glm::dot(com - contactPoint_, up) * std::clamp(tyreForceHeight, 0.0f, 1.0f));
    body.addForceAtPosition(tyreForce, at);
    if (groundBody && !groundBody->isKinematic()) groundBody->addForceAtPosition(-tyreForce - n * force, contactPoint_);

    // Spin: rolling with the ground, spinning up when the drive beats the grip, stopped by a locked handbrake.
    spinSpeed_ = vLong / r;
    if (spinning && std::abs(cmd.driveTorque) > 0) spinSpeed_ += std::copysign(6.0f, cmd.driveTorque);
    if (handbrake > 0.5f) spinSpeed_ = 0;
}

void Wheel::updateVisual(float dt) {
    if (!anchored_) return;
    spinAngle_ = std::fmod(spinAngle_ + spinSpeed_ * dt, 2.0f * glm::pi<float>());
    transform().setLocalPosition(anchor_ - glm::vec3(0, extension_, 0));
    transform().setLocalRotation(restRotation_ * glm::angleAxis(glm::radians(steerAngle_), glm::vec3(0, 1, 0)) *
                                 glm::angleAxis(spinAngle_, glm::vec3(1, 0, 0)));
}

}  // namespace sky
