// Hooks the analytics stand-ins into the program: events go to the data folder the app
// opened, and scenarios can check what was logged:
//   expect analytics SERVICE EVENT [NAME=VALUE ...]   (SERVICE: app, social or game)
//   expect analytics-count SERVICE N
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ScenarioExtensions.h"
#include "engine/core/Paths.h"
#include "engine/core/StartupHooks.h"
#include "engine/sdk/analytics/AnalyticsHub.h"

namespace sky {
namespace {

bool knownService(const std::string& s) { return s == "app" || s == "social" || s == "game"; }

// Passes when at least one logged event matches. On failure the message lists what the service did
// log, so a misspelt event or parameter can be spotted from the scenario's output.
ScenarioOutcome expectEvent(const ScenarioArgs& args) {
    if (args.size() < 2) return {false, "usage: expect analytics app|social|game EVENT [NAME=VALUE ...]"};
    if (!knownService(args[0])) return {false, "unknown analytics service \"" + args[0] + "\" (app, social or game)"};
    std::vector<std::pair<std::string, std::string>> params;
    for (size_t i = 2; i < args.size(); ++i) {
        // Splits at the first equals sign only, so "key=a=b" gives the name key and the value a=b,
        // and "key=" asks for an empty value.
        size_t eq = args[i].find('=');
        if (eq == std::string::npos) return {false, "a parameter is written NAME=VALUE, not \"" + args[i] + "\""};
        params.emplace_back(args[i].substr(0, eq), args[i].substr(eq + 1));
    }
    if (AnalyticsHub::has(args[0], args[1], params)) return {true, ""};
    return {false, "logged events:\n" + AnalyticsHub::describe(args[0])};
}

ScenarioOutcome expectCount(const ScenarioArgs& args) {
    if (args.size() != 2) return {false, "usage: expect analytics-count app|social|game N"};
    if (!knownService(args[0])) return {false, "unknown analytics service \"" + args[0] + "\" (app, social or game)"};
    size_t want = 0;
    const std::string& n = args[1];
    auto r = std::from_chars(n.data(), n.data() + n.size(), want);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "3x". "-1" fails outright because the target is unsigned, and a number too large for size_t
    // sets the error code.
    if (r.ec != std::errc() || r.ptr != n.data() + n.size()) return {false, "the count must be a whole number"};
    size_t got = AnalyticsHub::count(args[0]);
    // The actual count is returned as the message in either case.
    return {got == want, std::to_string(got)};
}

// Runs during static initialisation, when the data folder may not be known yet; the path is
// therefore read later, inside the startup hook.
[[maybe_unused]] const bool wired = [] {
    StartupHooks::add([] { AnalyticsHub::setDataDir(Paths::dataDir()); });
    ScenarioExtensions::addExpectation("analytics", expectEvent);
    ScenarioExtensions::addExpectation("analytics-count", expectCount);
    return true;
}();

}  // namespace
}  // namespace sky
