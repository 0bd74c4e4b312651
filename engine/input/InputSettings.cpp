/*
 * Turns JSON input settings into a list of axis bindings and holds the built-in default text. A
 * settings file and the defaults both go through parse, so they meet the same checks. parse looks
 * at the outer object and hands each entry to parseEntry, which starts from defaults for the
 * entry's type, overwrites them with the given fields and throws ContentError naming the place
 * when a check fails. The list keeps the order of the text, and several entries may share a name.
 */
#include "engine/input/InputSettings.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/ContentReader.h"
#include "engine/input/KeyNames.h"

namespace sky {
namespace {
using json = nlohmann::json;

// An entry here that breaks a parser rule makes defaults throw, and Input::reset with it. Gravity
// and sensitivity of 1000 make an axis jump in one frame: 1000 * 0.016 s is a step of 16, far more
// than the distance of 1. The inverted left trigger pulls Vertical towards -1.
const char* const kDefaults = R"({
  "axes": [
    {"name": "Horizontal", "negative": "left", "positive": "right", "altNegative": "a", "altPositive": "d",
     "gravity": 3, "sensitivity": 3, "dead": 0.001, "snap": true},
    {"name": "Horizontal", "type": "gamepad", "axis": "gamepad left x", "dead": 0.19, "sensitivity": 1},
    {"name": "Vertical", "negative": "down", "positive": "up", "altNegative": "s", "altPositive": "w",
     "gravity": 3, "sensitivity": 3, "dead": 0.001, "snap": true},
    {"name": "Vertical", "type": "gamepad", "axis": "gamepad left y", "dead": 0.19, "sensitivity": 1},
    {"name": "Vertical", "type": "gamepad", "axis": "gamepad right trigger", "dead": 0.05, "sensitivity": 1},
    {"name": "Vertical", "type": "gamepad", "axis": "gamepad left trigger", "dead": 0.05, "sensitivity": 1, "invert": true},
    {"name": "Tilt X", "negative": "left", "positive": "right", "altNegative": "a", "altPositive": "d",
     "gravity": 2, "sensitivity": 2, "dead": 0.001},
    {"name": "Tilt X", "type": "gamepad", "axis": "gamepad left x", "dead": 0.19, "sensitivity": 1},
    {"name": "Fire1", "positive": "left ctrl", "altPositive": "mouse 0", "gravity": 1000, "sensitivity": 1000},
    {"name": "Fire2", "positive": "left alt", "altPositive": "mouse 1", "gravity": 1000, "sensitivity": 1000},
    {"name": "Fire3", "positive": "left shift", "altPositive": "mouse 2", "gravity": 1000, "sensitivity": 1000},
    {"name": "Jump", "positive": "space", "altPositive": "gamepad a", "gravity": 1000, "sensitivity": 1000},
    {"name": "Handbrake", "positive": "space", "altPositive": "gamepad a", "gravity": 1000, "sensitivity": 1000},
    {"name": "Boost", "positive": "left shift", "altPositive": "gamepad right shoulder", "gravity": 1000, "sensitivity": 1000},
    {"name": "Mouse X", "type": "mouse", "axis": "mouse x", "sensitivity": 0.1},
    {"name": "Mouse X", "type": "gamepad", "axis": "gamepad right x", "dead": 0.19, "sensitivity": 1},
    {"name": "Mouse Y", "type": "mouse", "axis": "mouse y", "sensitivity": 0.1},
    {"name": "Mouse Y", "type": "gamepad", "axis": "gamepad right y", "dead": 0.19, "sensitivity": 1},
    {"name": "Mouse ScrollWheel", "type": "mouse", "axis": "mouse wheel", "sensitivity": 0.1},
    {"name": "Submit", "positive": "return", "altPositive": "enter", "gravity": 1000, "sensitivity": 1000},
    {"name": "Submit", "positive": "gamepad a", "gravity": 1000, "sensitivity": 1000},
    {"name": "Cancel", "positive": "escape", "altPositive": "gamepad b", "gravity": 1000, "sensitivity": 1000},
    {"name": "Reset Rotation", "positive": "r", "altPositive": "gamepad y", "gravity": 1000, "sensitivity": 1000},
    {"name": "Reset Position", "positive": "t", "altPositive": "gamepad x", "gravity": 1000, "sensitivity": 1000},
    {"name": "Restart", "positive": "f5", "gravity": 1000, "sensitivity": 1000}
  ]
})";

// A new field has to be added here as well as read in parseEntry, or entries using it are rejected
// as unknown.
const std::set<std::string> kFields = {"name",  "type",   "positive", "negative",    "altPositive", "altNegative", "axis",
                                       "gravity", "sensitivity", "dead", "snap", "invert"};

AxisBinding parseEntry(const json& e, const std::string& where) {
    auto fail = [&](const std::string& what) -> void { throw ContentError(where + ": " + what); };
    if (!e.is_object()) fail("an axis entry is an object");
    // A misspelt field stops the load here; otherwise its default would be used with no sign of
    // the mistake.
    for (auto it = e.begin(); it != e.end(); ++it)
        if (!kFields.count(it.key())) fail("unknown field \"" + it.key() + "\"");
    AxisBinding b;
    // contains comes first because reading a missing key from a const json object is undefined
    // behaviour.
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) fail("an entry needs a \"name\"");
    b.name = e["name"].get<std::string>();
    const std::string at = where + ", entry \"" + b.name + "\"";
    auto failAt = [&](const std::string& what) { throw ContentError(at + ": " + what); };

    std::string type = e.value("type", "key");
    if (type == "key") b.type = AxisBinding::Type::Key;
    else if (type == "mouse") b.type = AxisBinding::Type::Mouse;
    else if (type == "gamepad") b.type = AxisBinding::Type::Gamepad;
    else failAt("\"type\" is key, mouse or gamepad, not \"" + type + "\"");

    // Defaults that depend on the type go in before the fields are read, as number overwrites only
    // what the entry gives: a gamepad entry without "dead" keeps 0.19.
    if (b.type == AxisBinding::Type::Mouse) b.sensitivity = 0.1f, b.gravity = 0, b.dead = 0;
    if (b.type == AxisBinding::Type::Gamepad) b.sensitivity = 1.0f, b.gravity = 0, b.dead = 0.19f;

    auto keyField = [&](const char* field, int& out) {
        auto it = e.find(field);
        // Missing, null and an empty name all mean that no key is given, and out keeps the value
        // it had; any other name must be known.
        if (it == e.end() || it->is_null()) return;
        if (!it->is_string()) failAt(std::string("\"") + field + "\" is a key name");
        std::string n = it->get<std::string>();
        if (n.empty()) return;
        out = KeyNames::find(n);
        if (out < 0) failAt(std::string("\"") + field + "\": unknown key \"" + n + "\"");
    };
    auto number = [&](const char* field, float& out) {
        auto it = e.find(field);
        // Only a missing field keeps the default. Null is an error here, unlike in keyField.
        if (it == e.end()) return;
        if (!it->is_number()) failAt(std::string("\"") + field + "\" is a number");
        out = it->get<float>();
    };
    auto flag = [&](const char* field, bool& out) {
        auto it = e.find(field);
        if (it == e.end()) return;
        if (!it->is_boolean()) failAt(std::string("\"") + field + "\" is true or false");
        out = it->get<bool>();
    };
    // Key names are read for every type, and the button queries in Input look at positive and
    // altPositive without regard to type.
    keyField("positive", b.positive);
    keyField("negative", b.negative);
    keyField("altPositive", b.altPositive);
    keyField("altNegative", b.altNegative);
    number("gravity", b.gravity);
    number("sensitivity", b.sensitivity);
    number("dead", b.dead);
    flag("snap", b.snap);
    flag("invert", b.invert);

    if (b.type != AxisBinding::Type::Key) {
        if (!e.contains("axis") || !e["axis"].is_string()) failAt("a " + type + " entry needs an \"axis\"");
        std::string a = e["axis"].get<std::string>();
        if (b.type == AxisBinding::Type::Mouse) {
            // updateAxes picks its source by these numbers: 0 is movement in x, 1 movement in y, 2
            // the wheel.
            b.axis = a == "mouse x" ? 0 : a == "mouse y" ? 1 : a == "mouse wheel" ? 2 : -1;
            if (b.axis < 0) failAt("mouse axes are \"mouse x\", \"mouse y\" and \"mouse wheel\", not \"" + a + "\"");
        } else {
            b.axis = KeyNames::findGamepadAxis(a);
            if (b.axis < 0) failAt("unknown gamepad axis \"" + a + "\"");
        }
    } else if (e.contains("axis")) {
        failAt("a key entry has keys, not an \"axis\"");
    }
    // Checked last, on the final mix of defaults and given values. updateAxes divides by 1 - dead,
    // so 1 would divide by zero, and a negative rate would make moveTowards step away from its
    // target.
    if (b.gravity < 0 || b.sensitivity < 0 || b.dead < 0 || b.dead >= 1) failAt("gravity and sensitivity are >= 0, dead is in 0..1");
    return b;
}
}  // namespace

std::vector<AxisBinding> InputSettings::parse(const json& settings, const std::string& file) {
    if (!settings.is_object() || !settings.contains("axes") || !settings["axes"].is_array())
        throw ContentError(file + ": input settings need an \"axes\" array");
    for (auto it = settings.begin(); it != settings.end(); ++it)
        if (it.key() != "axes") throw ContentError(file + ": unknown field \"" + it.key() + "\"");
    std::vector<AxisBinding> out;
    const json& axes = settings["axes"];
    // The index identifies an entry whose name is not known yet, as in "axes[3]" for the fourth.
    // The first bad entry throws, so no partial list is returned.
    for (size_t i = 0; i < axes.size(); ++i) out.push_back(parseEntry(axes[i], file + ", axes[" + std::to_string(i) + "]"));
    return out;
}

std::vector<AxisBinding> InputSettings::load(const std::filesystem::path& file) {
    return parse(readContentFile(file), file.string());
}

std::vector<AxisBinding> InputSettings::defaults() { return parse(json::parse(kDefaults), "built-in input settings"); }

// The text lives as long as the program, so the caller must not free it.
const char* InputSettings::defaultText() { return kDefaults; }

}  // namespace sky
