#pragma once
// The graphics quality level: 0 "Low" (no shadows, no reflections), 1 "Medium" (hard
// shadows on a smaller map, reflections) and 2 "High" (full shadows and reflections).
// The game uses 0 and 2. Global: it survives scene loads.
#include <string>
#include <vector>

namespace sky {

class QualitySettings {
public:
    static int qualityLevel() { return level_; }
    // Clamped to 0..2. applyExpensiveChanges is accepted for the callers that pass it;
    // every change here is cheap enough to apply at once.
    static void setQualityLevel(int level, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& names();

    static bool shadowsEnabled() { return level_ > 0; }
    static bool reflectionsEnabled() { return level_ > 0; }
    // The map covers the view up to the shadow distance: near shadows (the car's, the
    // track's under it) get its texels, and a smaller map is cheaper to draw each frame.
    static int shadowMapSize() { return level_ >= 2 ? 1024 : level_ == 1 ? 512 : 0; }
    static float shadowDistance() { return level_ >= 2 ? 32.0f : 24.0f; }

private:
    static inline int level_ = 2;
};

}  // namespace sky
