/*
 * Registers the hammer's rate; ConstantRotator does the turning, through perSecond().
 */
#include "game/props/HammerRotation.h"

#include "engine/core/Reflect.h"

namespace stunts {

SKY_REGISTER(HammerRotation) {
    t.field("speed", &HammerRotation::speed);
}

}  // namespace stunts
