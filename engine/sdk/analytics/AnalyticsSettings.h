#pragma once
// How the analytics and push stand-ins behave: whether the app-analytics dependency check
// succeeds, whether the social service's start-up succeeds, how long each takes, and push
// messages to deliver. Read from assets/sdk/analytics.json; tests set them in code.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sky {

struct ScriptedPushMessage {
    double after = 0;  // seconds after the app subscribed to messages
    std::string from;
    std::string messageId;
    std::vector<std::pair<std::string, std::string>> data;
};

struct AnalyticsSettings {
    bool dependenciesAvailable = true;   // "appAnalytics.dependencyCheck": "available" | "unavailable"
    double dependencyCheckDelay = 0.5;   // "appAnalytics.dependencyCheckDelay", seconds
    bool socialInitSucceeds = true;      // "social.initialise": "succeeds" | "fails"
    double socialInitDelay = 0.25;       // "social.initDelay"
    double pushTokenDelay = 1.0;         // "push.tokenDelay"
    std::vector<ScriptedPushMessage> pushMessages;  // "push.messages": [{"after","from","messageId","data"}]

    // Reads the settings text; on any error returns false with a message naming the key,
    // leaving out untouched.
    static bool parse(std::string_view text, AnalyticsSettings& out, std::string& error);
    // The settings file, or the defaults when it is missing or broken (with a log line).
    static AnalyticsSettings loadFile(const std::filesystem::path& file);
    // assets/sdk/analytics.json of the current assets folder.
    static std::filesystem::path defaultFile();
};

}  // namespace sky
