/*
 * Registers the spinner's rate and axes; ConstantRotator does the turning, through perSecond().
 */
#include "game/props/Spinner.h"

#include "engine/core/Reflect.h"

namespace stunts {

SKY_REGISTER(Spinner) {
    t.field("speed", &Spinner::speed);
    t.field("rotation_", &Spinner::rotation_);
}

}  // namespace stunts
