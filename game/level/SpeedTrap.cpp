/*
 * Registers the marker type, which has no fields or methods to expose.
 */
#include "game/level/SpeedTrap.h"

#include "engine/core/Reflect.h"

namespace stunts {

SKY_REGISTER(SpeedTrap) {}

}  // namespace stunts
