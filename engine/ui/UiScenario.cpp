// Scenario commands of the UI and input layers:
//   click PATH                     press a Button (or flip a Toggle) as a player would:
//                                  only when it is active and interactable
//   key down|up NAME               a key, by the names of KeyNames.h ("escape", "a")
//   pointer down|drag|up X Y       the mouse pointer, pixels from the top left
//   tilt X Y Z                     the device acceleration, in g
#include <string>
#include <vector>

#include "engine/app/ObjectPath.h"
#include "engine/app/ScenarioExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace sky {
namespace {
bool number(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

ScenarioOutcome click(const std::vector<std::string>& args) {
    if (args.size() != 1) return {false, "usage: click PATH"};
    PathResult r = resolveObjectPath(args[0]);
    if (!r.object) return {false, r.error};
    std::string why;
    if (!Ui::click(*r.object, &why)) return {false, args[0] + " was not pressed: " + why};
    return {true, ""};
}

ScenarioOutcome key(const std::vector<std::string>& args) {
    if (args.size() != 2 || (args[0] != "down" && args[0] != "up")) return {false, "usage: key down|up NAME"};
    if (!Input::setKey(args[1], args[0] == "down")) return {false, "unknown key \"" + args[1] + "\""};
    return {true, ""};
}

ScenarioOutcome pointer(const std::vector<std::string>& args) {
    float x, y;
    if (args.size() != 3 || !number(args[1], x) || !number(args[2], y)) return {false, "usage: pointer down|drag|up X Y"};
    Ui::PointerAction a;
    if (args[0] == "down") a = Ui::PointerAction::Down;
    else if (args[0] == "drag") a = Ui::PointerAction::Drag;
    else if (args[0] == "up") a = Ui::PointerAction::Up;
    else return {false, "usage: pointer down|drag|up X Y"};
    Ui::pointer(a, x, y);
    return {true, ""};
}

ScenarioOutcome tilt(const std::vector<std::string>& args) {
    float x, y, z;
    if (args.size() != 3 || !number(args[0], x) || !number(args[1], y) || !number(args[2], z))
        return {false, "usage: tilt X Y Z"};
    Input::setAcceleration({x, y, z});
    return {true, ""};
}

[[maybe_unused]] const bool wired = [] {
    ScenarioExtensions::addCommand("click", click);
    ScenarioExtensions::addCommand("key", key);
    ScenarioExtensions::addCommand("pointer", pointer);
    ScenarioExtensions::addCommand("tilt", tilt);
    return true;
}();
}  // namespace
}  // namespace sky
