/*
 * Keeps handlers by command word, handlers by expectation word and a list of busy probes, all
 * process-wide. The add functions fill them and the lookups return a pointer into the map, or null
 * for an unknown word.
 */
#include "engine/app/ScenarioExtensions.h"

#include <map>

namespace sky {
namespace {
// Built on first use, so a static initialiser in another file can register whatever the
// initialisation order.
std::map<std::string, ScenarioExtensions::Handler>& commands() {
    static std::map<std::string, ScenarioExtensions::Handler> m;
    return m;
}
std::map<std::string, ScenarioExtensions::Handler>& expectations() {
    static std::map<std::string, ScenarioExtensions::Handler> m;
    return m;
}
std::vector<std::function<bool()>>& probes() {
    static std::vector<std::function<bool()>> p;
    return p;
}
}  // namespace

void ScenarioExtensions::addCommand(const std::string& w, Handler h) { commands()[w] = std::move(h); }
void ScenarioExtensions::addExpectation(const std::string& w, Handler h) { expectations()[w] = std::move(h); }
void ScenarioExtensions::addPacingProbe(std::function<bool()> busy) { probes().push_back(std::move(busy)); }

// The pointer survives later additions, since map nodes do not move; adding the same word again
// replaces the handler behind it.
const ScenarioExtensions::Handler* ScenarioExtensions::command(const std::string& w) {
    auto it = commands().find(w);
    return it == commands().end() ? nullptr : &it->second;
}
const ScenarioExtensions::Handler* ScenarioExtensions::expectation(const std::string& w) {
    auto it = expectations().find(w);
    return it == expectations().end() ? nullptr : &it->second;
}
bool ScenarioExtensions::busy() {
    // Stops at the first busy probe, so later ones may not be called.
    for (auto& p : probes())
        if (p()) return true;
    return false;
}

}  // namespace sky
