#pragma once
// Scenario commands that belong to other layers (input, UI, ads, cross-promotion,
// analytics, the autopilot) register here; the runner reports "not available" for a
// command nobody registered.
#include <functional>
#include <string>
#include <vector>

namespace sky {

struct ScenarioOutcome {
    bool ok = true;
    std::string detail;  // the actual value, or why it failed
};

class ScenarioExtensions {
public:
    using Handler = std::function<ScenarioOutcome(const std::vector<std::string>& args)>;
    // A command word ("ad", "promo", "key", "pointer", "tilt", "click", "autopilot").
    static void addCommand(const std::string& word, Handler handler);
    // A word after "expect" ("ads", "analytics", "analytics-count").
    static void addExpectation(const std::string& word, Handler handler);
    // While any probe says it is busy (a download in flight), `until` paces its frames
    // to real time, so waits on network I/O are bounded in wall-clock time.
    static void addPacingProbe(std::function<bool()> busy);

    static const Handler* command(const std::string& word);
    static const Handler* expectation(const std::string& word);
    static bool busy();
};

}  // namespace sky
