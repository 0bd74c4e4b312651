#pragma once
// The hazards of a course and its water, from the level's hazard palette: hammers, fans,
// spinners, swing barriers, launch and push pads, crumbling rails and rolling balls in
// the hazard slots (Survival), launch pads before the biggest jumps (Ramp), a few on the
// open straights (Classic from the middle on), and water under the biggest jump. They
// draw from their own random numbers, so the course itself stays as it was.
#include "Course.h"
#include "CourseBuilder.h"
#include "Description.h"

namespace levelgen {

struct HazardSummary {
    int count = 0;          // hazards placed
    double fastest = 0;     // degrees per second of the fastest rotating one
    bool water = false;
};

// Appends the hazard and water objects to `objects`.
HazardSummary addHazards(const LevelSpec& desc, const LevelStyle& style, const Course& course, double failZoneTop,
                         Json& objects);

}  // namespace levelgen
