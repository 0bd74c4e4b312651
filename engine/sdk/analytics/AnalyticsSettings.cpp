/*
 * Maps the analytics settings file onto the settings structs. Each reflect() names the JSON keys
 * of a struct and the members they fill, and parse() and loadFile() hand the work to the shared
 * content readers. A new setting needs a member with a default and a line in reflect().
 */
#include "engine/sdk/analytics/AnalyticsSettings.h"

#include "engine/core/ContentReader.h"
#include "engine/core/Resources.h"

namespace sky {
namespace {
// Returns the complaint for a bad value. NaN fails the comparison too, so it is refused like a
// negative number.
std::string seconds(double s) { return s >= 0 ? "" : "a number of seconds, 0 or more"; }
}  // namespace

void ScriptedPushMessage::reflect(RecordBuilder<ScriptedPushMessage>& r) {
    r.field("after", &ScriptedPushMessage::after, seconds);
    r.field("from", &ScriptedPushMessage::from);
    r.field("messageId", &ScriptedPushMessage::messageId);
    r.field("data", &ScriptedPushMessage::data);
}

void AnalyticsSettings::reflect(RecordBuilder<AnalyticsSettings>& r) {
    using S = AnalyticsSettings;
    r.section("appAnalytics", [](RecordBuilder<S>& app) {
        // The two words stand for true and false in that order; swapping them would invert the
        // setting.
        app.flag("dependencyCheck", &S::dependenciesAvailable, "available", "unavailable");
        app.field("dependencyCheckDelay", &S::dependencyCheckDelay, seconds);
    });
    r.section("social", [](RecordBuilder<S>& social) {
        social.flag("initialise", &S::socialInitSucceeds, "succeeds", "fails");
        social.field("initDelay", &S::socialInitDelay, seconds);
    });
    r.section("push", [](RecordBuilder<S>& push) {
        push.field("tokenDelay", &S::pushTokenDelay, seconds);
        push.field("messages", &S::pushMessages);
    });
}

AnalyticsSettings AnalyticsSettings::parse(std::string_view text, const std::string& file) {
    // Starts from the member initialisers, which supply the defaults.
    AnalyticsSettings s;
    readContent(s, parseContent(text, file), file);
    return s;
}

AnalyticsSettings AnalyticsSettings::loadFile(const std::filesystem::path& file) {
    return readSettingsFile<AnalyticsSettings>(file, "Analytics settings");
}

std::filesystem::path AnalyticsSettings::defaultFile() { return Resources::assetsDir() / "sdk" / "analytics.json"; }

}  // namespace sky
