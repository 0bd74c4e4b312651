/*
 * Checks how the analytics settings are read from JSON, and the two ways a failure is reported.
 * The parse function takes text and throws a ContentError naming the file and the key, while
 * loadFile takes a path, logs the problem and returns the defaults. Tests of parse therefore catch
 * exceptions, and tests of loadFile look in the shared log, which they clear first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Serialization.h"
#include "engine/sdk/analytics/AnalyticsSettings.h"
#include "support/TestSupport.h"

namespace {

using sky::AnalyticsSettings;

TEST(AnalyticsSettingsTest, TheShippedFileReadsWithoutErrors) {
    sky::Log::setEcho(false);
    sky::Log::clear();
    AnalyticsSettings s = AnalyticsSettings::loadFile(std::filesystem::path(SKYWAY_ASSETS_DIR) / "sdk" / "analytics.json");
    // Since loadFile answers a broken or missing file with defaults, the returned values alone
    // could look right; the log shows whether the file was really read.
    EXPECT_FALSE(sky::Log::contains("error"));
    EXPECT_FALSE(sky::Log::contains("not found"));
    EXPECT_TRUE(s.dependenciesAvailable);
    EXPECT_TRUE(s.socialInitSucceeds);
}

TEST(AnalyticsSettingsTest, ReadsEveryKey) {
    // The second message leaves out its time, so it must come back with 0 rather than the 3 of the
    // message before it.
    AnalyticsSettings s = AnalyticsSettings::parse(R"({
        "appAnalytics": {"dependencyCheck": "unavailable", "dependencyCheckDelay": 2},
        "social": {"initialise": "fails", "initDelay": 0},
        "push": {"tokenDelay": 0.5, "messages": [
            {"after": 3, "from": "news", "messageId": "m1", "data": {"b": "2", "a": "1"}},
            {"from": "other"}]}
    })");
    EXPECT_FALSE(s.dependenciesAvailable);
    EXPECT_EQ(s.dependencyCheckDelay, 2);
    EXPECT_FALSE(s.socialInitSucceeds);
    EXPECT_EQ(s.socialInitDelay, 0);
    EXPECT_EQ(s.pushTokenDelay, 0.5);
    ASSERT_EQ(s.pushMessages.size(), 2u);
    EXPECT_EQ(s.pushMessages[0].after, 3);
    EXPECT_EQ(s.pushMessages[0].from, "news");
    EXPECT_EQ(s.pushMessages[0].messageId, "m1");
    EXPECT_EQ(s.pushMessages[0].data.size(), 2u);
    EXPECT_EQ(s.pushMessages[1].after, 0);
}

TEST(AnalyticsSettingsTest, MissingKeysKeepTheirDefaults) {
    // The expected values come from a default-constructed object, so the test still holds when a
    // default changes. The input covers both an empty section and sections that are absent.
    AnalyticsSettings defaults;
    AnalyticsSettings s = AnalyticsSettings::parse(R"({"social": {}})");
    EXPECT_EQ(s.dependenciesAvailable, defaults.dependenciesAvailable);
    EXPECT_EQ(s.dependencyCheckDelay, defaults.dependencyCheckDelay);
    EXPECT_EQ(s.socialInitDelay, defaults.socialInitDelay);
    EXPECT_EQ(s.pushTokenDelay, defaults.pushTokenDelay);
}

TEST(AnalyticsSettingsTest, BadValuesAreRejectedNamingTheFileAndTheKey) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Each row pairs a faulty text with a part of the message it must produce. The path leads to
    // the exact spot, with array positions counted from 0: in [{}, {"from": 5}] the fault is at
    // messages[1].from. A misspelt key such as initDelai is rejected even though the correct
    // initDelay stands beside it, so typing errors do not silently fall back to defaults.
    const std::vector<Case> cases = {
        {R"({"appAnalytics": {"dependencyCheck": "yes"}})",
         "analytics.json: appAnalytics.dependencyCheck: expected \"available\" or \"unavailable\", got \"yes\""},
        {R"({"appAnalytics": {"dependencyCheck": true}})", "analytics.json: appAnalytics.dependencyCheck"},
        {R"({"appAnalytics": {"dependencyCheckDelay": -1}})",
         "analytics.json: appAnalytics.dependencyCheckDelay: expected a number of seconds, 0 or more"},
        {R"({"appAnalytics": {"dependencyCheckDelay": "1"}})", "analytics.json: appAnalytics.dependencyCheckDelay"},
        {R"({"social": {"initialise": "maybe"}})", "analytics.json: social.initialise"},
        {R"({"social": []})", "analytics.json: social: expected an object"},
        {R"({"social": {"initDelay": 0, "initDelai": 1}})", "analytics.json: social.initDelai: unknown key"},
        {R"({"push": {"messages": {}}})", "analytics.json: push.messages: expected an array"},
        {R"({"push": {"messages": [{}, {"from": 5}]}})", "analytics.json: push.messages[1].from: expected a string, got 5"},
        {R"({"push": {"messages": [{"data": {"k": 1}}]}})", "analytics.json: push.messages[0].data.k: expected a string"},
        {R"([1, 2])", "analytics.json: expected an object"},
        {R"({"appAnalytics": )", "analytics.json: not valid JSON: parse error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The second argument is the file name that parse puts at the front of its messages;
            // no such file is opened here.
            AnalyticsSettings::parse(c.text, "analytics.json");
            // Reached only when parse did not throw. An exception of another type is not caught
            // here and fails the test through the framework.
            ADD_FAILURE() << "accepted";
        } catch (const sky::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(AnalyticsSettingsTest, ABrokenFileGivesTheDefaultsAndAnError) {
    sky::Log::setEcho(false);
    sky::Log::clear();
    skytest::TempDir dir;
    auto f = dir.path() / "analytics.json";
    // The first key is valid and differs from its default, and the second is wrong. If values were
    // taken over as they are read, dependenciesAvailable would come back false.
    std::ofstream(f) << R"({"appAnalytics": {"dependencyCheck": "unavailable", "dependencyCheckDelay": "soon"}})";
    AnalyticsSettings s = AnalyticsSettings::loadFile(f);
    EXPECT_TRUE(s.dependenciesAvailable);  // nothing of the broken file is taken
    EXPECT_TRUE(sky::Log::contains("error: Analytics settings"));
    EXPECT_TRUE(sky::Log::contains("analytics.json: appAnalytics.dependencyCheckDelay: expected a number"));

    // A path with no file behind it also gives defaults instead of an exception.
    AnalyticsSettings missing = AnalyticsSettings::loadFile(dir.path() / "none.json");
    EXPECT_TRUE(missing.dependenciesAvailable);
}

}  // namespace
