/*
 * Registers the fan's rate; ConstantRotator does the turning, through perSecond().
 */
#include "game/props/FanRotation.h"

#include "engine/core/Reflect.h"

namespace stunts {

SKY_REGISTER(FanRotation) {
    t.field("speed", &FanRotation::speed);
}

}  // namespace stunts
