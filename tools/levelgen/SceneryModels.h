#pragma once
// The models of the distant scenery around the courses and of the clouds under them:
// per mode a few rock shapes in the mode's colours (grassy spires and buttes for Classic,
// red sandstone for Ramp, black basalt for Survival, violet crystal for Gravity), and one
// low-poly cloud for every level. Few triangles each: they are seen from far away and
// through the haze, and every instance of a shape shares one draw.
#include <map>
#include <string>
#include <vector>

#include "Description.h"

namespace levelgen {

// Where the scenery models are, under the resources folder.
inline constexpr const char* kSceneryModels = "Levels/Models/";
inline constexpr const char* kCloudModel = "Levels/Models/Cloud";
inline constexpr const char* kSceneryMaterial = "Levels/Materials/Scenery";

// One rock shape of a mode, in unit size: about 1 across, its top at y 0 and its foot
// (or the tip of its underside) at y -1.
struct SceneryShape {
    std::string model;           // resource name, "Levels/Models/Classic Spire"
    bool floating = false;       // hangs in the air; else rises out of the haze from far below
    double minWidth = 0, maxWidth = 0;    // metres across
    double minHeight = 0, maxHeight = 0;  // metres top to tip (floating shapes only)
    double weight = 1;           // how often it comes up
};

// The shapes of a mode's scenery.
const std::vector<SceneryShape>& sceneryShapes(Mode mode);

// Every scenery and cloud model file: path under the resources folder to its text.
std::map<std::string, std::string> sceneryModelFiles();

}  // namespace levelgen
