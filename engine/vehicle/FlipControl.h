#pragma once
// Control in the air and help on the ground. Airborne, the throttle and brake pitch the car
// and the steering turns and rolls it (flipPower: angular acceleration per axis, local x
// pitch, y yaw, z roll), while rotationCorrection eases it back toward level. stopFlip
// rights a car that is tipping over or lying on its side or roof.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sky {

class VehicleRoot;

class FlipControl : public Component {
    SKY_TYPE(FlipControl, Component)
public:
    glm::vec3 flipPower{0.0f};
    glm::vec3 rotationCorrection{0.0f};
    bool stopFlip = false;
    float maxAirSpin = 7;        // rad/s beyond which flip power adds no more spin
    float stopFlipAngle = 55;    // degrees of tilt at which stopFlip steps in
    float stopFlipPower = 9;     // rad/s^2 with which it rights the car

    // Called by the vehicle root once per fixed step.
    void apply(VehicleRoot& car, float dt);
};

}  // namespace sky
