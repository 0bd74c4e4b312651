#pragma once
// One wheel: a ray from its mount down the suspension finds the ground; a spring and
// damper carry the car; the tyre pushes along and across the ground within its grip. The
// wheel's object is moved to show suspension travel, steering and spin.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {

class Collider;
class Rigidbody;
class VehicleRoot;

// What the drive train asks of a wheel for one step.
struct WheelCommand {
    float driveTorque = 0;  // newton metres at the wheel, signed (forward positive)
    float brake = 0;        // 0..1
    float handbrake = 0;    // 0..1
    float steerAngle = 0;   // degrees, positive to the right (before this wheel's steer factor)
};

class Wheel : public Component {
    SKY_TYPE(Wheel, Component)
public:
    float radius = 0.36f;
    float width = 0.25f;
    float suspensionDistance = 0.3f;  // travel, metres
    float spring = 36000;             // newtons per metre
    float damper = 3600;              // newtons per metre per second
    float forwardFriction = 1.3f;     // grip along the tyre, times the load
    float sidewaysFriction = 1.4f;    // grip across it
    float slipAngle = 5;              // degrees of sideways slip at full grip
    float brakeTorque = 3200;         // newton metres at full brake
    float handbrakeTorque = 2600;
    float rollingResistance = 0.012f; // times the load
    float tyreForceHeight = 0.55f;    // tyre forces act this far up toward the centre of mass (less body roll)
    float steerFactor = 0;            // 1 for a front wheel, 0 for a fixed one, negative steers opposite
    float driveFactor = 1;            // share of the drive torque
    float brakeFactor = 1;
    float handbrakeFactor = 0;        // 1 on the rear wheels
    float gripMultiplier = 1;         // set by steering presets and damage

    bool grounded() const { return grounded_; }
    const glm::vec3& contactPoint() const { return contactPoint_; }
    const glm::vec3& contactNormal() const { return contactNormal_; }
    Collider* groundCollider() const;
    float compression() const;                 // 0 (extended) .. 1 (fully compressed)
    float suspensionForce() const { return suspensionForce_; }
    float spinSpeed() const { return spinSpeed_; }                 // rad/s, forward positive
    float rpm() const;
    float forwardSlip() const { return forwardSlip_; }             // m/s
    float sidewaysSlip() const { return sidewaysSlip_; }           // m/s
    float steerAngle() const { return steerAngle_; }               // degrees, this wheel's
    bool isFront() const;                                          // ahead of the car's centre

    // Called by the vehicle root once per fixed step.
    void simulate(float dt, Rigidbody& body, const WheelCommand& command, int wheelCount);
    void updateVisual(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    glm::vec3 anchor_{0.0f};        // local position at full compression (the authored one)
    glm::quat restRotation_{1, 0, 0, 0};
    bool anchored_ = false;
    Ref<VehicleRoot> root_;
    bool grounded_ = false;
    glm::vec3 contactPoint_{0.0f};
    glm::vec3 contactNormal_{0, 1, 0};
    Ref<Collider> ground_;
    float extension_ = 0;
    float lastCompression_ = 0;
    float suspensionForce_ = 0;
    float spinSpeed_ = 0;
    float spinAngle_ = 0;
    float forwardSlip_ = 0;
    float sidewaysSlip_ = 0;
    float steerAngle_ = 0;
};

}  // namespace sky
