/*
 * Checks the scenario words that let a script assert on recorded analytics events. The test
 * records two events in memory, then looks up each word's handler in ScenarioExtensions, calls it
 * with text arguments and compares both the verdict and the detail message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ScenarioExtensions.h"
#include "engine/sdk/analytics/AnalyticsHub.h"
#include "engine/sdk/analytics/AnalyticsSystem.h"

namespace {

using sky::AnalyticsHub;
using sky::AnalyticsParam;
using sky::ScenarioOutcome;

ScenarioOutcome expect(const char* word, std::vector<std::string> args) {
    // The lookup yields a null pointer for an unknown word; turning that into a failed outcome
    // lets the table report it like any other mismatch.
    const auto* h = sky::ScenarioExtensions::expectation(word);
    if (!h) return {false, "not registered"};
    return (*h)(args);
}

TEST(AnalyticsScenarioTest, ExpectationsReadTheSink) {
    sky::AnalyticsSystem::startRun();
    AnalyticsHub::setDataDir({});
    AnalyticsHub::record("social", "LevelEvents",
                         {AnalyticsParam::integer("level", 4), AnalyticsParam::text("Status", "LevelComplete")});
    AnalyticsHub::record("social", "2", {AnalyticsParam::text("Value", "Cars Unlocked")});

    struct Case {
        const char* word;
        std::vector<std::string> args;
        bool holds;
        const char* detailHas;
    };
    // An empty detailHas matches any message, so passing rows check the verdict alone. For
    // analytics, "2" is an event name and NAME=VALUE arguments narrow the match; for
    // analytics-count, "2" is the number of events expected. Failing rows must say what was found:
    // asking for level=5 shows the event with level=4, and a wrong count shows the real 2.
    const std::vector<Case> cases = {
        {"analytics", {"social", "LevelEvents"}, true, ""},
        {"analytics", {"social", "LevelEvents", "level=4", "Status=LevelComplete"}, true, ""},
        {"analytics", {"social", "2", "Value=Cars Unlocked"}, true, ""},
        {"analytics", {"social", "LevelEvents", "level=5"}, false, "LevelEvents level=4 Status=LevelComplete"},
        {"analytics", {"app", "LevelEvents"}, false, "(no events)"},
        {"analytics", {"ads", "LevelEvents"}, false, "unknown analytics service"},
        {"analytics", {"social", "LevelEvents", "level"}, false, "NAME=VALUE"},
        {"analytics", {"social"}, false, "usage"},
        {"analytics-count", {"social", "2"}, true, ""},
        {"analytics-count", {"game", "0"}, true, ""},
        {"analytics-count", {"social", "3"}, false, "2"},
        {"analytics-count", {"social", "two"}, false, "whole number"},
        {"analytics-count", {"push", "0"}, false, "unknown analytics service"},
    };
    for (const auto& c : cases) {
        std::string shown = c.word;
        for (const auto& a : c.args) shown += " " + a;
        SCOPED_TRACE(shown);
        ScenarioOutcome o = expect(c.word, c.args);
        EXPECT_EQ(o.ok, c.holds) << o.detail;
        EXPECT_NE(o.detail.find(c.detailHas), std::string::npos) << o.detail;
    }
}

}  // namespace
