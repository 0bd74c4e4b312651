/*
 * Looks up the vehicle on its own object when the handle is empty, then sets the accelerator to 1
 * on every update.
 */
#include "game/missions/AIcontrolToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/vehicle/VehicleRoot.h"

namespace stunts {

SKY_REGISTER(AIcontrolToggle) { t.field("vp", &AIcontrolToggle::vp); }

void AIcontrolToggle::update() {
    if (!vp) vp = getComponent<sky::VehicleRoot>();
    if (sky::VehicleRoot* v = vp.get()) v->setAccel(1.0f);
}

}  // namespace stunts
