/*
 * Registers the blur's tunable fields for reflection under the same names as the members.
 */
#include "engine/render/RadialBlur.h"

#include "engine/core/Reflect.h"

namespace sky {

SKY_REGISTER(RadialBlur) {
    t.field("intensity", &RadialBlur::intensity);
    t.field("center", &RadialBlur::center);
    t.field("samples", &RadialBlur::samples);
}

}  // namespace sky
