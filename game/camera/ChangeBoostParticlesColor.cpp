/*
 * Registers the two colours by name, so that a scene can set them.
 */
#include "game/camera/ChangeBoostParticlesColor.h"

#include "engine/core/Reflect.h"

namespace stunts {

SKY_REGISTER(ChangeBoostParticlesColor) {
    t.field("normalColor", &ChangeBoostParticlesColor::normalColor);
    t.field("boostColor", &ChangeBoostParticlesColor::boostColor);
}

}  // namespace stunts
