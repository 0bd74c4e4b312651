/*
 * Gates app events behind a dependency check. The check is scheduled through ServiceTasks and sets
 * the ready flag when it succeeds; until then logEvent() drops what it gets, and afterwards it
 * passes named events to AnalyticsHub.
 */
#include "engine/sdk/analytics/AppAnalytics.h"

#include "engine/core/Log.h"
#include "engine/sdk/analytics/AnalyticsHub.h"
#include "engine/sdk/analytics/ServiceTasks.h"

namespace sky {
namespace {
bool gReady = false;
}

void AppAnalytics::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    const AnalyticsSettings& s = AnalyticsHub::settings();
    // The outcome is fixed when the check starts, so changing the settings during the delay does
    // not affect it.
    DependencyStatus result = s.dependenciesAvailable ? DependencyStatus::Available : DependencyStatus::Unavailable;
    ServiceTasks::after(s.dependencyCheckDelay, [result, done = std::move(done)] {
        // A failed check leaves the service unusable for the rest of the run.
        if (result == DependencyStatus::Available) gReady = true;
        if (done) done(result);
    });
}

bool AppAnalytics::ready() { return gReady; }

void AppAnalytics::logEvent(std::string_view name, std::vector<AnalyticsParam> params) {
    if (!gReady) {
        // Logged at debug level because events before readiness are expected, whereas a nameless
        // event is a caller's mistake and gets a warning.
        Log::debug("App analytics is not ready; event \"" + std::string(name) + "\" dropped");
        return;
    }
    if (name.empty()) {
        Log::warning("App analytics: an event without a name was dropped");
        return;
    }
    AnalyticsHub::record(kService, std::string(name), std::move(params));
}

void AppAnalytics::logEvent(std::string_view name, std::string_view paramName, std::string_view value) {
    logEvent(name, {AnalyticsParam::text(std::string(paramName), std::string(value))});
}

// Clears only the flag. A pending check could still set it, which is why AnalyticsSystem clears
// ServiceTasks before calling this.
void AppAnalytics::reset() { gReady = false; }

const char* dependencyStatusName(DependencyStatus status) {
    return status == DependencyStatus::Available ? "Available" : "Unavailable";
}

}  // namespace sky
