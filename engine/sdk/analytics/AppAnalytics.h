#pragma once
// The app-analytics service. Before it accepts events the app asks it to check and fix
// its dependencies; the check completes some time later on the main thread, and only an
// Available result makes the service ready. Events logged while it is not ready are
// dropped, not queued. Its events are recorded as service "app".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/analytics/AnalyticsEvent.h"

namespace sky {

enum class DependencyStatus { Available = 0, Unavailable = 1 };

class AppAnalytics {
public:
    static constexpr const char* kService = "app";

    // Starts the check (result and delay from the analytics settings); `done` runs on
    // the main thread when it completes, after the service's readiness was updated.
    static void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static bool ready();

    static void logEvent(std::string_view name, std::vector<AnalyticsParam> params);
    static void logEvent(std::string_view name, std::string_view paramName, std::string_view value);

    static void reset();  // a fresh run: not ready, no check pending
};

const char* dependencyStatusName(DependencyStatus status);  // "Available", "Unavailable"

}  // namespace sky
