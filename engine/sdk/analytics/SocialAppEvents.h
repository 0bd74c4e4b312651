#pragma once
// The social network's app-events service. init() completes some time later on the main
// thread and then calls back; whether it came up is isInitialized(). Activations mark
// each time the app comes to the foreground. Events logged before the service is up are
// dropped. Its events are recorded as service "social".
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/analytics/AnalyticsEvent.h"

namespace sky {

class SocialAppEvents {
public:
    static constexpr const char* kService = "social";
    // The service's standard event for a level reached, and its parameter names.
    static constexpr const char* kLevelAchieved = "fb_mobile_level_achieved";
    static constexpr const char* kParamLevel = "fb_level";
    static constexpr const char* kParamContentType = "fb_content_type";

    // Starts the service (outcome and delay from the analytics settings). A second call
    // while it is starting or up changes nothing but still calls back.
    static void init(std::function<void()> onInitComplete);
    static bool isInitialized();

    static void activateApp();     // ignored (with a log line) while not initialised
    static int activations();      // in this run

    // valueToSum: the number the service adds up for this event, when there is one.
    static void logAppEvent(std::string_view name, std::optional<double> valueToSum,
                            std::vector<AnalyticsParam> params);

    static void reset();
};

}  // namespace sky
