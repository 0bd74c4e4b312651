#pragma once
// What turns engine revs into wheel torque: a gearbox or a continuously variable
// transmission. Either can shift by itself (automatic) or be left to the driver.
#include "engine/core/Component.h"

namespace sky {

// What the vehicle root tells the transmission each step.
struct DriveState {
    float wheelSpeed = 0;   // rad/s of the driven wheels, forward positive
    float throttle = 0;     // 0..1
    bool reversing = false; // the driver wants to go backwards
    bool grounded = false;  // a driven wheel touches the ground
    float maxRpm = 7000;
    float idleRpm = 900;
};

class Transmission : public Component {
    SKY_TYPE(Transmission, Component)
public:
    bool automatic = true;
    float finalDrive = 3.4f;
    float efficiency = 0.9f;

    // Chooses the gear or ratio for this step.
    virtual void simulate(float dt, const DriveState& state) = 0;
    // Engine revs to wheel revs, final drive included; negative drives backwards, 0 is
    // no drive (neutral, or between gears).
    virtual float totalRatio() const = 0;
    // Whether this transmission, left to the driver, decides the direction itself.
    virtual bool manualDirection() const { return false; }
};

}  // namespace sky
