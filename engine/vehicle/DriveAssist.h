#pragma once
// Driving aids for players who want them: downforce that presses the car onto the road at
// speed, a yaw damper that keeps the car turning the way it is steered instead of spinning,
// and roll and pitch damping on the ground. On while the component is enabled.
#include "engine/core/Component.h"

namespace sky {

class VehicleRoot;

class DriveAssist : public Component {
    SKY_TYPE(DriveAssist, Component)
public:
    float downforce = 0.004f;   // m/s^2 of downward push per (m/s)^2, while a wheel touches
    float stability = 2.5f;     // how hard spin beyond the steered turn is damped
    float rollStability = 2.0f; // damping of roll and pitch rates on the ground

    // Called by the vehicle root once per fixed step.
    void apply(VehicleRoot& car, float dt);
};

}  // namespace sky
