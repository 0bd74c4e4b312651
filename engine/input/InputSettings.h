#pragma once
// Named buttons and axes, read from assets/input.json:
//
//   {"axes": [
//     {"name": "Horizontal", "negative": "left", "positive": "right", "altNegative": "a", "altPositive": "d",
//      "gravity": 3, "sensitivity": 3, "dead": 0.001, "snap": true},
//     {"name": "Horizontal", "type": "gamepad", "axis": "gamepad left x", "dead": 0.19},
//     {"name": "Mouse X", "type": "mouse", "axis": "mouse x", "sensitivity": 0.1},
//     {"name": "Restart", "positive": "f5"}]}
//
// Several entries may share a name; the axis reads the one furthest from 0 and the
// button is held while any of its positive keys is. Key entries move toward their target
// at `sensitivity` units per second and fall back at `gravity` (snap: jump to 0 when the
// direction reverses); mouse entries give the pointer's movement this frame in pixels
// ("mouse x", "mouse y" up positive, "mouse wheel") times sensitivity; gamepad entries
// give the stick or trigger with a dead zone, times sensitivity. Any entry may invert.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace sky {

struct AxisBinding {
    enum class Type { Key, Mouse, Gamepad };
    std::string name;
    Type type = Type::Key;
    int positive = -1, negative = -1, altPositive = -1, altNegative = -1;  // KeyNames indices
    int axis = -1;  // mouse: 0 x, 1 y, 2 wheel; gamepad: KeyNames axis index
    float gravity = 3.0f;
    float sensitivity = 3.0f;
    float dead = 0.001f;
    bool snap = false;
    bool invert = false;
};

class InputSettings {
public:
    // Throws ContentError naming the file, the entry and the field.
    static std::vector<AxisBinding> parse(const nlohmann::json& settings, const std::string& file);
    static std::vector<AxisBinding> load(const std::filesystem::path& file);
    // The settings the game ships with (the same as assets/input.json).
    static std::vector<AxisBinding> defaults();
    static const char* defaultText();
};

}  // namespace sky
