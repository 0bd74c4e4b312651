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

template <class R>
class RecordBuilder;

struct ScriptedPushMessage {
    double after = 0;  // seconds after the app subscribed to messages
    std::string from;
    std::string messageId;
    std::vector<std::pair<std::string, std::string>> data;
    static void reflect(RecordBuilder<ScriptedPushMessage>& r);
};

struct AnalyticsSettings {
    bool dependenciesAvailable = true;   // "appAnalytics.dependencyCheck": "available" | "unavailable"
    double dependencyCheckDelay = 0.5;   // "appAnalytics.dependencyCheckDelay", seconds
    bool socialInitSucceeds = true;      // "social.initialise": "succeeds" | "fails"
    double socialInitDelay = 0.25;       // "social.initDelay"
    double pushTokenDelay = 1.0;         // "push.tokenDelay"
    std::vector<ScriptedPushMessage> pushMessages;  // "push.messages": [{"after","from","messageId","data"}]

    // Reads the settings text over the defaults; throws ContentError naming the key path
    // (and `file`, when the text came from one).
    static AnalyticsSettings parse(std::string_view text, const std::string& file = {});
    // The settings file, or the defaults when it is missing or broken (with a log line).
    static AnalyticsSettings loadFile(const std::filesystem::path& file);
    // assets/sdk/analytics.json of the current assets folder.
    static std::filesystem::path defaultFile();
    static void reflect(RecordBuilder<AnalyticsSettings>& r);
};

}  // namespace sky
