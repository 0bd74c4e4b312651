/*
 * Turns a stunt's accumulated radians into degrees and whole counts, which StuntDetect uses for
 * score and text.
 */
#include "game/vehicle/Stunt.h"

#include <cmath>

#include "engine/core/Reflect.h"

namespace stunts {

void Stunt::reflect(sky::RecordBuilder<Stunt>& r) {
    r.field("name", &Stunt::name);
    r.field("rotationAxis", &Stunt::rotationAxis);
    r.field("precision", &Stunt::precision);
    r.field("scoreRate", &Stunt::scoreRate);
    r.field("multiplier", &Stunt::multiplier);
    r.field("angleThreshold", &Stunt::angleThreshold);
    r.field("progress", &Stunt::progress);
    r.field("boostAdd", &Stunt::boostAdd);
}

float Stunt::degrees() const { return progress * 57.29578f; }

int Stunt::count() const {
    // Avoids dividing by a zero threshold.
    if (angleThreshold <= 0) return 0;
    // Partial turns are dropped: 750 degrees at a threshold of 360 is 2.
    return (int)std::floor(degrees() / angleThreshold);
}

}  // namespace stunts
