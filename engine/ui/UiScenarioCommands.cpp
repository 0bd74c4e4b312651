// Scenario commands of the input and UI layers, as a player would use them:
//   key down|up NAME          a key, mouse or gamepad button by its name (KeyNames)
//   pointer down|drag|up X Y  the mouse pointer in screen pixels, origin top left
//   tilt X Y Z                the device's acceleration in g
//   click PATH                presses a Button (or flips a Toggle), only if a player could
#include <charconv>
#include <string>
#include <vector>

#include "engine/app/ObjectPath.h"
#include "engine/app/ScenarioExtensions.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace sky {
namespace {

bool number(const std::string& s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

ScenarioOutcome keyCommand(const std::vector<std::string>& args) {
    if (args.size() != 2 || (args[0] != "down" && args[0] != "up")) return {false, "usage: key down|up NAME"};
    if (!Input::setKey(args[1], args[0] == "down")) return {false, "unknown key \"" + args[1] + "\""};
    return {true, ""};
}

ScenarioOutcome pointerCommand(const std::vector<std::string>& args) {
    float x = 0, y = 0;
    if (args.size() != 3 || !number(args[1], x) || !number(args[2], y)) return {false, "usage: pointer down|drag|up X Y"};
    Ui::PointerAction action;
    if (args[0] == "down") action = Ui::PointerAction::Down;
    else if (args[0] == "drag") action = Ui::PointerAction::Drag;
    else if (args[0] == "up") action = Ui::PointerAction::Up;
    else return {false, "usage: pointer down|drag|up X Y"};
    Ui::pointer(action, x, y);
    return {true, ""};
}

ScenarioOutcome tiltCommand(const std::vector<std::string>& args) {
    glm::vec3 g;
    if (args.size() != 3 || !number(args[0], g.x) || !number(args[1], g.y) || !number(args[2], g.z))
        return {false, "usage: tilt X Y Z"};
    Input::setAcceleration(g);
    return {true, ""};
}

ScenarioOutcome clickCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) return {false, "usage: click PATH"};
    PathResult p = resolveObjectPath(args[0]);
    if (!p.object) return {false, p.error};
    std::string whyNot;
    if (!Ui::click(*p.object, &whyNot)) return {false, whyNot};
    return {true, ""};
}

[[maybe_unused]] const bool registered = [] {
    ScenarioExtensions::addCommand("key", keyCommand);
    ScenarioExtensions::addCommand("pointer", pointerCommand);
    ScenarioExtensions::addCommand("tilt", tiltCommand);
    ScenarioExtensions::addCommand("click", clickCommand);
    return true;
}();

}  // namespace
}  // namespace sky
