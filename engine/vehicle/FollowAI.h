#pragma once
// A computer driver that follows a target: steers toward it, holds back for sharp turns,
// stops when it is close, and backs out when it is stuck against something.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {

class Transform;
class VehicleRoot;

class FollowAI : public Component {
    SKY_TYPE(FollowAI, Component)
public:
    Ref<Transform> target;
    float followDistance = 6;   // metres: close enough, stop
    float speedLimit = 38;      // m/s
    float turnSlowdown = 0.35f; // share of the speed kept for a target 90 degrees aside
    float fullSteerAngle = 25;  // degrees off the target that give full steering
    float stuckSpeed = 1;       // m/s below which a driving car counts as stuck
    float stuckTime = 1.5f;     // seconds
    float reverseTime = 1.5f;   // seconds of backing out
    float arrivalBraking = 5;   // m/s^2 the driver plans to stop at the target with (more: a target that runs on ahead)

    bool reached() const { return reached_; }
    bool backingOut() const { return reverseLeft_ > 0; }

    void fixedUpdate() override;

private:
    Ref<VehicleRoot> car_;
    bool reached_ = false;
    float stuckFor_ = 0;
    float reverseLeft_ = 0;
};

}  // namespace sky
