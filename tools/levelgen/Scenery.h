#pragma once
// The distant scenery of a level: clusters of the mode's rock shapes in a ring far out
// from the course (350 m and more from any road, inside the fog's end), their tops well
// below the road, so the haze turns them into soft shapes far below. Purely visual: no
// colliders, no shadows, out of reach of the car, the autopilot and the fail zones.
#include "Course.h"
#include "Description.h"

namespace levelgen {

struct SceneryPlan {
    Json object;     // "Scenery", one child per rock
    int rocks = 0;
};

// Seeded from the level's seed on its own, so the course and its clouds stay as they are.
SceneryPlan planScenery(const LevelSpec& desc, const SkySet& sky, const Course& course);

// How near the scenery may come to the course, and how far out it goes at most.
inline constexpr double kSceneryNearest = 350, kSceneryFarthest = 700;

}  // namespace levelgen
