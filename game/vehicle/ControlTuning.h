#pragma once
// The player's control tuning from the settings' controls tab, read where the inputs are
// turned into steering (each step, so a change applies at once). The defaults keep the
// controls as they have always felt; stored values out of range read as the nearest one.
#include <string>

namespace stunts {

namespace ControlTuning {

struct Range {
    const char* key;
    float min, max, def;
};
inline constexpr Range kTiltSensitivity{"TiltSensitivity", 0.5f, 2.0f, 1.0f};  // x the tilt
inline constexpr Range kTiltDeadZone{"TiltDeadZone", 0.0f, 0.3f, 0.0f};         // g of tilt ignored
inline constexpr Range kWheelSensitivity{"WheelSensitivity", 0.5f, 2.0f, 1.0f};  // x the wheel's turn
inline constexpr Range kKeySteerSpeed{"KeySteerSpeed", 0.5f, 2.0f, 1.0f};        // x the keys' steering rate

float value(const Range& r);

// Tilt steering from the device's sideways tilt: the dead zone taken off, then scaled.
float tilt(float sideways);
// The wheel's output scaled, kept to full lock.
float wheel(float input);

}  // namespace ControlTuning

}  // namespace stunts
