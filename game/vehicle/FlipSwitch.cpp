/*
 * Switches the car's flip control on or off at start by the stored setting, by changing its flip
 * power.
 */
#include "game/vehicle/FlipSwitch.h"

#include "engine/core/Reflect.h"
#include "engine/vehicle/FlipControl.h"
#include "game/state/StoredSettings.h"

namespace stunts {

SKY_REGISTER(FlipSwitch) {}

void FlipSwitch::start() { apply(StoredSettings::onOff("FlipControl", kDefault) == 1); }

void FlipSwitch::apply(bool on) {
    sky::FlipControl* f = getComponent<sky::FlipControl>();
    if (!f) return;
    // Saved once, before the first overwrite, so a later call cannot mistake zero for the car's
    // own power.
    if (!haveOwn_) {
        ownPower_ = f->flipPower;
        haveOwn_ = true;
    }
    f->flipPower = on ? ownPower_ : glm::vec3(0.0f);
}

}  // namespace stunts
