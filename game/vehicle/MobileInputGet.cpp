/*
 * Carries the touch values from MobileInput to the vehicle root once per physics step. start()
 * finds both ends and copies the tilt choice, which MobileInput::PausePanelControl later
 * overwrites when the mode changes during play.
 */
#include "game/vehicle/MobileInputGet.h"

#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/vehicle/ControlTuning.h"
#include "game/vehicle/MobileInput.h"

namespace stunts {

SKY_REGISTER(MobileInputGet) {
    t.field("vp", &MobileInputGet::vp);
    t.field("setter", &MobileInputGet::setter);
    t.field("steerFactor", &MobileInputGet::steerFactor);
    t.field("flipFactor", &MobileInputGet::flipFactor);
    t.field("useAccelerometer", &MobileInputGet::useAccelerometer);
    t.field("deltaFactor", &MobileInputGet::deltaFactor);
    t.field("accelerationPrev", &MobileInputGet::accelerationPrev);
    t.field("accelerationDelta", &MobileInputGet::accelerationDelta);
}

void MobileInputGet::start() {
    sky::GameObject* hud = sky::GameObject::findWithTag("Canves");
    // Without the tagged object or its MobileInput, useAccelerometer keeps the value it already
    // had.
    if (auto* controls = hud ? hud->getComponent<MobileInput>() : nullptr) useAccelerometer = controls->_Accelerometer;
    vp = getComponent<sky::VehicleRoot>();
    setter = sky::GameObject::findObjectOfType<MobileInput>();
}

void MobileInputGet::fixedUpdate() {
    MobileInput* in = setter.get();
    sky::VehicleRoot* root = vp.get();
    // With either end missing nothing is sent, and the tilt history below stands still too.
    if (!in || !root) return;
    glm::vec3 device = sky::Input::acceleration();
    accelerationDelta = device - accelerationPrev;
    accelerationPrev = device;
    root->setAccel(in->accel);
    root->setBrake(in->brake);
    root->setEbrake(in->ebrake);
    root->setSteer(in->steer);
    root->setBoost(in->boost);
    // Comes after the plain setSteer so that tilt replaces the touch steering. The change since
    // the last step is weighted in to quicken the response: x going from 0.15 to 0.2 with a
    // deltaFactor of 10 gives 0.2 + 0.05 * 10 = 0.7 as the argument of tilt().
    if (useAccelerometer)
        root->setSteer(steerFactor * ControlTuning::tilt(device.x + accelerationDelta.x * deltaFactor));
}

}  // namespace stunts
