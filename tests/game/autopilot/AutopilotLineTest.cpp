// The autopilot's path: reading a level's driving line, finding the car on it, and
// tracing the road where a level has no line.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Serialization.h"
#include "game/autopilot/AutopilotLine.h"

using namespace stunts;

namespace {
using nlohmann::json;

// An L: 100 m along +Z at 20 m/s, then 50 m along +X slowing to 10 m/s.
AutopilotLine lShape() {
    return AutopilotLine::fromSettings(json::parse(R"({"drivingLine": [[0,0,0,20], [0,0,100,20], [50,2,100,10]]})"));
}

TEST(AutopilotLine, ReadsTheDrivingLineOfTheSceneSettings) {
    AutopilotLine line = lShape();
    ASSERT_FALSE(line.empty());
    EXPECT_TRUE(line.planned());
    ASSERT_EQ(line.points().size(), 3u);
    EXPECT_FLOAT_EQ(line.length(), 150.0f);  // along the ground: the rise does not count
    EXPECT_FLOAT_EQ(line.speedAt(50), 20.0f);
    EXPECT_FLOAT_EQ(line.speedAt(125), 15.0f);
    EXPECT_FLOAT_EQ(line.speedAt(400), 10.0f);  // past the end: the last speed

    // No line at all is not an error: the level is driven another way.
    EXPECT_TRUE(AutopilotLine::fromSettings(json::parse(R"({"sky": "Skies/Dusk"})")).empty());
    // A point repeated in place is merged, keeping the slower speed.
    AutopilotLine twice = AutopilotLine::fromSettings(json::parse(R"({"drivingLine": [[0,0,0,9], [0,0,0,5], [0,0,10,9]]})"));
    ASSERT_EQ(twice.points().size(), 2u);
    EXPECT_FLOAT_EQ(twice.points()[0].speed, 5.0f);
}

TEST(AutopilotLine, ABrokenDrivingLineNamesTheFileAndTheFaultyEntry) {
    struct Case {
        const char* settings;
        const char* message;
    };
    const Case cases[] = {
        {R"({"drivingLine": 4})", "level.json: drivingLine: expected an array, got 4"},
        {R"({"drivingLine": [[0,0,0,1], [0,0,"x",1]]})", "level.json: drivingLine[1][2]: expected a number, got \"x\""},
        {R"({"drivingLine": [[0,0,0,1], [0,0,1]]})", "level.json: drivingLine[1]: expected an array of 4 numbers"},
        {R"({"drivingLine": [[0,0,0,-3]]})", "level.json: drivingLine[0]: the speed (the fourth number) must be 0 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        try {
            AutopilotLine::fromSettings(json::parse(c.settings), "level.json");
            ADD_FAILURE() << "accepted";
        } catch (const sky::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(AutopilotLine, FindsTheCarAlongTheLineAndLooksAhead) {
    AutopilotLine line = lShape();
    size_t hint = 0;
    EXPECT_NEAR(line.project({3, 0, 40}, hint), 40.0f, 1e-3f);        // beside the first leg
    EXPECT_NEAR(line.project({20, 0, 104}, hint), 120.0f, 1e-3f);     // beside the second
    EXPECT_EQ(hint, 1u);
    glm::vec3 p = line.positionAt(125);
    EXPECT_NEAR(p.x, 25, 1e-3f);
    EXPECT_NEAR(p.y, 1, 1e-3f);
    EXPECT_NEAR(line.positionAt(160).x, 60, 1e-3f);  // beyond the end: straight on

    // Braking: a car braking at 8 m/s^2 must be under sqrt(10^2 + 2 * 8 * d) at d metres
    // before a 10 m/s stretch, whatever the line allows there.
    AutopilotLine step = AutopilotLine::fromSettings(json::parse(R"({"drivingLine": [[0,0,0,30], [0,0,100,30], [0,0,101,10], [0,0,150,10]]})"));
    EXPECT_NEAR(step.brakingSpeed(50, 200, 8), 30.0f, 1e-3f);  // far enough away
    EXPECT_NEAR(step.brakingSpeed(80, 200, 8), std::sqrt(100.0f + 2 * 8 * 21), 1e-3f);
    EXPECT_NEAR(step.brakingSpeed(80, 10, 8), 30.0f, 1e-3f);   // beyond the look-ahead
}

// A road 10 m wide: 60 m along +Z, a right-hand quarter circle of radius 40, then along +X
// with a 12 m gap in it.
bool roadAt(const glm::vec3& p, float& height) {
    height = 0;
    const float half = 5;
    if (p.z <= 60) return std::abs(p.x) <= half && p.z >= -10;
    glm::vec2 c(40, 60);  // the turn's centre
    glm::vec2 q(p.x, p.z);
    if (p.x <= 40) return std::abs(glm::length(q - c) - 40) <= half;
    if (p.x > 100 && p.x < 112) return false;  // the gap
    return std::abs(p.z - 100) <= half && p.x <= 200;
}

TEST(AutopilotLine, TracesTheMiddleOfTheRoadRoundTheBendAndAcrossAGap) {
    AutopilotLine line = AutopilotLine::traceRoad({0, 0, 0}, {0, 0, 1}, {{190, 0, 100}}, roadAt);
    ASSERT_FALSE(line.empty());
    EXPECT_FALSE(line.planned());
    int onRoad = 0;
    for (const auto& pt : line.points()) {
        float h = 0;
        if (!roadAt(pt.pos, h)) continue;
        ++onRoad;
        float off = pt.pos.z <= 60 ? std::abs(pt.pos.x)
                    : pt.pos.x <= 40 ? std::abs(glm::length(glm::vec2(pt.pos.x, pt.pos.z) - glm::vec2(40, 60)) - 40)
                                     : std::abs(pt.pos.z - 100);
        EXPECT_LT(off, 1.5f) << "at " << pt.pos.x << ", " << pt.pos.z;
    }
    EXPECT_GT(onRoad, 40);
    EXPECT_NEAR(line.points().back().pos.x, 190, 1e-3f);
    // The bend is taken slower than the straights.
    EXPECT_LT(line.speedAt(line.length() * 0.35f), line.speedAt(20));
}

}  // namespace
