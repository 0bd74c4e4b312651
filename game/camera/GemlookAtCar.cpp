/*
 * Registers the type without fields, as it has none to set.
 */
#include "game/camera/GemlookAtCar.h"

#include "engine/core/Reflect.h"

namespace stunts {

SKY_REGISTER(GemlookAtCar) {}

}  // namespace stunts
