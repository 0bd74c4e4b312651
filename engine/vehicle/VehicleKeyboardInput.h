#pragma once
// Drives the car from the keyboard or a gamepad through the named axes and buttons of the
// input settings. It writes the vehicle root's inputs only while something is held (and
// once more to let go), so it can sit beside the touch controls' reader.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {

class VehicleRoot;

class VehicleKeyboardInput : public Component {
    SKY_TYPE(VehicleKeyboardInput, Component)
public:
    std::string throttleAxis = "Vertical";    // up: accelerator, down: brake
    std::string steerAxis = "Horizontal";
    std::string handbrakeButton = "Handbrake";
    std::string boostButton = "Boost";

    void fixedUpdate() override;
    void onDisable() override;

private:
    Ref<VehicleRoot> car_;
    bool writing_ = false;
};

}  // namespace sky
