/*
 * Polls the named axes and buttons each fixed step and passes them to the vehicle root through its
 * setters. writing_ remembers whether the last step had something held, so the step after a
 * release writes zeros once and later steps leave the root's inputs alone.
 */
#include "engine/vehicle/VehicleKeyboardInput.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/vehicle/VehicleRoot.h"

namespace sky {

SKY_REGISTER(VehicleKeyboardInput) {
    t.field("throttleAxis", &VehicleKeyboardInput::throttleAxis);
    t.field("steerAxis", &VehicleKeyboardInput::steerAxis);
    t.field("handbrakeButton", &VehicleKeyboardInput::handbrakeButton);
    t.field("boostButton", &VehicleKeyboardInput::boostButton);
}

void VehicleKeyboardInput::fixedUpdate() {
    if (!car_) car_ = getComponentInParent<VehicleRoot>();
    VehicleRoot* car = car_.get();
    if (!car) return;
    float throttle = Input::getAxis(throttleAxis);
    float steer = Input::getAxis(steerAxis);
    bool handbrake = Input::getButton(handbrakeButton);
    bool boost = Input::getButton(boostButton);
    bool active = throttle != 0 || steer != 0 || handbrake || boost;
    if (!active && !writing_) return;
    // One axis becomes two pedals: -0.4 gives accelerator 0 and brake 0.4.
    car->setAccel(std::max(throttle, 0.0f));
    car->setBrake(std::max(-throttle, 0.0f));
    car->setSteer(steer);
    car->setEbrake(handbrake ? 1.0f : 0.0f);
    car->setBoost(boost);
    writing_ = active;
}

// Zeros are written only if this component was holding something, so inputs set by another source
// are not wiped.
void VehicleKeyboardInput::onDisable() {
    // Switched off mid-press (the game hands the car to its touch controls): let go.
    if (VehicleRoot* car = car_.get(); car && writing_) {
        car->setAccel(0);
        car->setBrake(0);
        car->setSteer(0);
        car->setEbrake(0);
        car->setBoost(false);
    }
    writing_ = false;
}

}  // namespace sky
