#pragma once
// One career level from its description entry: plans the course piece by piece and
// writes the scene (HUD, camera, light, start platform, track, checkpoint gates, finish,
// fail zone, decoration, the sky set and the driving line the autopilot follows).
#include <string>

#include "Description.h"

namespace levelgen {

struct LevelSummary {
    double length = 0;     // metres of course
    int pieces = 0;
    int checkpoints = 0;
    size_t objects = 0;
    double maxHeight = 0;
    double widest = 0;     // longest gap, metres
    double narrowest = 0;  // narrowest road, metres
    int hazards = 0;
    double fastestHazard = 0;  // degrees per second
    bool water = false;
};

struct LevelScene {
    std::string text;  // the scene file
    LevelSummary summary;
};

LevelScene buildLevel(const LevelSpec& desc, const SkySet& sky);

}  // namespace levelgen
