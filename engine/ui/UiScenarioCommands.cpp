// Scenario commands of the input and UI layers: key, pointer, tilt, click, and the
// text / interactable expectations.
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/ObjectPath.h"
#include "engine/core/ScenarioExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace sky {
namespace {

ScenarioOutcome failure(std::string why) { return {false, std::move(why)}; }

// A coordinate: any number a float holds, named when it is not one.
float number(const std::string& s) {
    float v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be used, so "12px" fails. from_chars also reads "inf" and "nan", which
    // isfinite turns away.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        throw std::runtime_error("\"" + s + "\" is not a number (or out of range)");
    return v;
}

// The words are checked before Input is touched, so a misspelt direction changes no key.
ScenarioOutcome key(const ScenarioArgs& a) {
    if (a.size() != 2 || (a[0] != "down" && a[0] != "up")) return failure("write: key down|up NAME");
    if (!Input::setKey(a[1], a[0] == "down")) return failure("unknown key name \"" + a[1] + "\"");
    return {};
}

ScenarioOutcome pointer(const ScenarioArgs& a) {
    if (a.size() != 3) return failure("write: pointer down|drag|up X Y");
    Ui::PointerAction act;
    if (a[0] == "down") act = Ui::PointerAction::Down;
    else if (a[0] == "drag") act = Ui::PointerAction::Drag;
    else if (a[0] == "up") act = Ui::PointerAction::Up;
    else return failure("write: pointer down|drag|up X Y");
    // number() throws on a bad coordinate before Ui::pointer is entered, so the pointer does not
    // move.
    Ui::pointer(act, number(a[1]), number(a[2]));
    return {};
}

ScenarioOutcome tilt(const ScenarioArgs& a) {
    if (a.size() != 3) return failure("write: tilt X Y Z");
    // The three values are parsed before the call, so one bad number leaves the acceleration as it
    // was.
    Input::setAcceleration({number(a[0]), number(a[1]), number(a[2])});
    return {};
}

// Fails in two ways with different texts: the path finds no object, or the object is found but
// Ui::click refuses, and its reason is then passed on.
ScenarioOutcome click(const ScenarioArgs& a) {
    if (a.size() != 1) return failure("write: click PATH");
    PathResult r = resolveObjectPath(a[0]);
    if (!r.object) return failure(r.error);
    std::string why;
    if (!Ui::click(*r.object, &why)) return failure("not pressed: " + why);
    return {};
}

// The comparison is exact, including case and spaces. The second field carries the text found, in
// quotes, whether or not it matched, so a report can show the actual value.
ScenarioOutcome expectText(const ScenarioArgs& a) {
    if (a.size() != 2) return failure("write: expect text PATH \"TEXT\"");
    PathResult r = resolveObjectPath(a[0]);
    if (!r.object) return failure(r.error);
    Text* t = r.object->getComponent<Text>();
    if (!t) return failure(r.object->path() + " has no Text");
    return {t->text == a[1], "\"" + t->text + "\""};
}

ScenarioOutcome expectInteractable(const ScenarioArgs& a) {
    if (a.size() != 2) return failure("write: expect interactable PATH true|false");
    PathResult r = resolveObjectPath(a[0]);
    if (!r.object) return failure(r.error);
    Selectable* s = r.object->getComponent<Selectable>();
    if (!s) return failure(r.object->path() + " has no button, slider or toggle");
    // Asks isInteractable() instead of reading the interactable field; the answer is also returned
    // as the actual value.
    bool is = s->isInteractable();
    return {is == (a[1] == "true"), is ? "true" : "false"};
}

// Runs during static initialisation and ties each word to its function. Commands and expectations
// are registered separately, so "text" and "interactable" are added as expectations, not as
// commands.
const bool registered = [] {
    ScenarioExtensions::addCommand("key", key);
    ScenarioExtensions::addCommand("pointer", pointer);
    ScenarioExtensions::addCommand("tilt", tilt);
    ScenarioExtensions::addCommand("click", click);
    ScenarioExtensions::addExpectation("text", expectText);
    ScenarioExtensions::addExpectation("interactable", expectInteractable);
    return true;
}();

}  // namespace
}  // namespace sky
