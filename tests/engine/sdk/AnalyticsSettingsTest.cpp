#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/analytics/AnalyticsSettings.h"
#include "support/TestSupport.h"

namespace {

using sky::AnalyticsSettings;

TEST(AnalyticsSettingsTest, TheShippedFileReadsWithoutErrors) {
    sky::Log::setEcho(false);
    sky::Log::clear();
    AnalyticsSettings s = AnalyticsSettings::loadFile(std::filesystem::path(SKYWAY_ASSETS_DIR) / "sdk" / "analytics.json");
    EXPECT_FALSE(sky::Log::contains("error"));
    EXPECT_FALSE(sky::Log::contains("not found"));
    EXPECT_TRUE(s.dependenciesAvailable);
    EXPECT_TRUE(s.socialInitSucceeds);
}

TEST(AnalyticsSettingsTest, ReadsEveryKey) {
    AnalyticsSettings s;
    std::string error;
    ASSERT_TRUE(AnalyticsSettings::parse(R"({
        "appAnalytics": {"dependencyCheck": "unavailable", "dependencyCheckDelay": 2},
        "social": {"initialise": "fails", "initDelay": 0},
        "push": {"tokenDelay": 0.5, "messages": [
            {"after": 3, "from": "news", "messageId": "m1", "data": {"b": "2", "a": "1"}},
            {"from": "other"}]}
    })", s, error)) << error;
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
    AnalyticsSettings s, defaults;
    std::string error;
    ASSERT_TRUE(AnalyticsSettings::parse(R"({"social": {}})", s, error));
    EXPECT_EQ(s.dependenciesAvailable, defaults.dependenciesAvailable);
    EXPECT_EQ(s.dependencyCheckDelay, defaults.dependencyCheckDelay);
    EXPECT_EQ(s.socialInitDelay, defaults.socialInitDelay);
    EXPECT_EQ(s.pushTokenDelay, defaults.pushTokenDelay);
}

TEST(AnalyticsSettingsTest, BadValuesAreRejectedNamingTheKey) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const std::vector<Case> cases = {
        {R"({"appAnalytics": {"dependencyCheck": "yes"}})", "appAnalytics.dependencyCheck"},
        {R"({"appAnalytics": {"dependencyCheck": true}})", "appAnalytics.dependencyCheck"},
        {R"({"appAnalytics": {"dependencyCheckDelay": -1}})", "appAnalytics.dependencyCheckDelay"},
        {R"({"appAnalytics": {"dependencyCheckDelay": "1"}})", "appAnalytics.dependencyCheckDelay"},
        {R"({"social": {"initialise": "maybe"}})", "social.initialise"},
        {R"({"social": []})", "\"social\""},
        {R"({"push": {"messages": {}}})", "push.messages"},
        {R"({"push": {"messages": [{"from": 5}]}})", "\"from\""},
        {R"({"push": {"messages": [{"data": {"k": 1}}]}})", "data \"k\""},
        {R"([1, 2])", "JSON object"},
        {R"({"appAnalytics": )", "parse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        AnalyticsSettings s;
        s.dependencyCheckDelay = 7;
        std::string error;
        EXPECT_FALSE(AnalyticsSettings::parse(c.text, s, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(s.dependencyCheckDelay, 7);  // left untouched
    }
}

TEST(AnalyticsSettingsTest, ABrokenFileGivesTheDefaultsAndAnError) {
    sky::Log::setEcho(false);
    sky::Log::clear();
    skytest::TempDir dir;
    auto f = dir.path() / "analytics.json";
    std::ofstream(f) << R"({"appAnalytics": {"dependencyCheck": "unavailable", "dependencyCheckDelay": "soon"}})";
    AnalyticsSettings s = AnalyticsSettings::loadFile(f);
    EXPECT_TRUE(s.dependenciesAvailable);  // nothing of the broken file is taken
    EXPECT_TRUE(sky::Log::contains("error: Analytics settings"));
    EXPECT_TRUE(sky::Log::contains("dependencyCheckDelay"));

    AnalyticsSettings missing = AnalyticsSettings::loadFile(dir.path() / "none.json");
    EXPECT_TRUE(missing.dependenciesAvailable);
}

}  // namespace
