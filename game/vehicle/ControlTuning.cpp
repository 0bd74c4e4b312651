/*
 * Reads the control settings, brings them into range and applies them to the tilt and wheel
 * inputs.
 */
#include "game/vehicle/ControlTuning.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/state/Prefs.h"

namespace stunts {

namespace ControlTuning {

float value(const Range& r) {
    float v = Prefs::getFloat(r.key, r.def);
    if (v >= r.min && v <= r.max) return v;
    // NaN fails both comparisons above and would pass through a clamp, so it takes the default.
    float near = std::isnan(v) ? r.def : std::clamp(v, r.min, r.max);
    // Once per bad value, not every step.
    static std::string lastBad;
    std::string line = std::string("Settings: stored \"") + r.key + "\" " + std::to_string(v) + " is not valid; using " +
                       std::to_string(near);
    if (line != lastBad) sky::Log::warning(line);
    lastBad = line;
    return near;
}

float tilt(float sideways) {
    float dead = value(kTiltDeadZone);
    // Subtracting the dead zone lets steering grow from zero without a jump: tilt -0.3 with zone
    // 0.1 and sensitivity 1.5 gives -0.3.
    float x = std::max(0.0f, std::abs(sideways) - dead);
    return std::copysign(x, sideways) * value(kTiltSensitivity);
}

float wheel(float input) { return std::clamp(input * value(kWheelSensitivity), -1.0f, 1.0f); }

}  // namespace ControlTuning

}  // namespace stunts
