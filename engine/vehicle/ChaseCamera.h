#pragma once
// The third-person chase camera: follows a car from behind (the first vehicle root in the
// scene when it has none), widens its view with speed, shakes when the car crashes in the
// air, and pulls in when a wall or the road comes between it and the car. It moves its own object; a Camera on the same object reads fieldOfView and
// renderingEnabled.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/CameraClearance.h"

namespace sky {

class VehicleRoot;

class ChaseCamera : public Component {
    SKY_TYPE(ChaseCamera, Component)
public:
    Ref<VehicleRoot> vehicle;
    float distance = 6.5f;        // third-person distance behind the car
    float height = 2.2f;          // above it (world up)
    float yawAngle = 0;           // degrees around the car, 0 = straight behind
    float pitchAngle = 10;        // degrees the view looks down
    float minFieldOfView = 60;    // at a standstill
    float maxFieldOfView = 78;    // at fovSpeed and above
    float fovSpeed = 60;          // m/s
    float followRate = 8;         // per second
    float crashShake = 0.5f;      // metres of shake for a hard crash
    bool renderingEnabled = true;
    float collisionRadius = 0.35f;  // of the sphere kept clear of walls; 0 never pulls in
    float minDistance = 1.2f;       // closest it pulls in to the point it looks at
    float easeOutRate = 2.5f;       // per second, back out once the view is clear
    float reach = 0;                // written each frame: distance to the point it looks at

    float fieldOfView() const { return fieldOfView_; }
    float shake() const { return shake_; }

    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void follow(VehicleRoot& car);
    void unsubscribe();
    Ref<VehicleRoot> subscribed_;
    int listener_ = 0;
    CameraClearance clearance_;
    glm::vec3 smoothed_{0.0f};  // the follow position before any pull-in
    float fieldOfView_ = 60;
    float shake_ = 0;
    float shakeTime_ = 0;
    bool placed_ = false;
};

}  // namespace sky
