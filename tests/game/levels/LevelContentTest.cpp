// What every generated career level holds (spawn point, light, skies, gates in order on
// the driving line, the finish after them, a fail zone under every part of the course),
// and that the levels of each mode get longer, narrower and jump further.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "game/autopilot/AutopilotLine.h"
#include "game/camera/CameraChange.h"
#include "game/career_support/CareerFixture.h"
#include "game/level/CheckPoint.h"
#include "game/level/CheckpointManager.h"
#include "game/level/EndPoint.h"
#include "game/level/LevelStatus.h"
#include "game/props/BarrierOpeningScript.h"
#include "game/props/ConstantRotator.h"
#include "game/props/GravityToggle.h"
#include "game/props/WaterBasic.h"
#include "LevelCases.h"

using namespace stunts;

namespace levelstest {
namespace {

class LevelContent : public careertest::CareerTest {
protected:
    AutopilotLine loadLevel(const LevelCase& c) {
        returningPlayer(c.mode, c.buildIndex);
        load(c.buildIndex);
        frames(1);  // the gates go up on the first frame
        return AutopilotLine::fromSettings(settings());
    }
    const nlohmann::json& settings() { return sky::SceneManager::activeScene().settings(); }

    // Whether there is road right at this point of the line, on either side of it: under
    // the car on top of the road, over it on the underside, beside it up a loop.
    bool roadAt(const AutopilotLine& line, float s, bool& overhead) {
        sky::QueryOptions solid;
        solid.hitTriggers = false;
        glm::vec3 p = line.positionAt(s);
        glm::vec3 t = line.positionAt(s + 1) - line.positionAt(std::max(0.0f, s - 1));
        glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), t);
        if (glm::length(side) < 1e-4f || glm::length(t) < 1e-4f) return false;
        glm::vec3 n = glm::normalize(glm::cross(t, side));  // across the road, in the vertical plane of the line
        if (n.y < 0) n = -n;
        sky::RaycastHit hit;
        overhead = false;
        // Half a metre off the line: inside a turned-over slab, so its top face is not taken
        // for road under the car.
        if (sky::Physics::raycast(p + n * 0.5f, -n, 2.5f, hit, solid)) return true;
        overhead = sky::Physics::raycast(p - n * 0.5f, n, 2.5f, hit, solid);
        return overhead;
    }
    // Metres of the driving line with no road at it: the longest flight.
    float longestFlight(const AutopilotLine& line) {
        float longest = 0, current = 0;
        bool overhead = false;
        for (float s = 0; s < line.length(); s += 1) {
            current = roadAt(line, s, overhead) ? 0 : current + 1;
            longest = std::max(longest, current);
        }
        return longest;
    }
    // Metres of the driving line with the road over it (driven on its underside).
    float undersideLength(const AutopilotLine& line) {
        float under = 0;
        bool overhead = false;
        for (float s = 0; s < line.length(); s += 1)
            if (roadAt(line, s, overhead) && overhead) under += 1;
        return under;
    }
    // The narrowest road slab of the course.
    float narrowestRoad() {
        float narrowest = 1e9f;
        std::function<void(sky::GameObject&)> walk = [&](sky::GameObject& g) {
            if (g.name() == "Road" && g.getComponent<sky::BoxCollider>()) narrowest = std::min(narrowest, g.transform().localScale().x);
            for (size_t i = 0; i < g.childCount(); ++i) walk(*g.child(i));
        };
        for (const auto& root : sky::SceneManager::activeScene().roots()) walk(*root);
        return narrowest;
    }
};

class EveryLevel : public LevelContent, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(EveryLevel, HoldsWhatALevelNeeds) {
    const LevelCase& c = GetParam();
    AutopilotLine line = loadLevel(c);
    ASSERT_FALSE(line.empty()) << "no driving line";
    ASSERT_TRUE(object("spawn point Main"));
    sky::GameObject* light = object("Directional light");
    ASSERT_TRUE(light);
    EXPECT_TRUE(light->getComponent<sky::Light>());
    EXPECT_GE(settings()["skies"].size(), 2u);
    EXPECT_EQ(settings()["course"]["mode"], c.mode);
    EXPECT_EQ(settings()["course"]["level"], c.level);
    ASSERT_TRUE(car());

    // Gates: one per list entry, each on the line, in the order they are driven.
    auto* list = sky::GameObject::findObjectOfType<CheckpointManager>();
    ASSERT_TRUE(list);
    ASSERT_GE(list->Checkpoints.size(), 2u);
    EXPECT_EQ(sky::GameObject::findObjectsOfType<CheckPoint>().size(), list->Checkpoints.size());
    size_t hint = 0;
    float last = -1;
    for (size_t i = 0; i < list->Checkpoints.size(); ++i) {
        glm::vec3 p = list->Checkpoints[i]->position();
        float along = line.project(p, hint);
        EXPECT_LT(glm::length(line.positionAt(along) - p), 1.0f) << "gate " << i + 1 << " is off the line: " << p.x << " " << p.y << " " << p.z << " line " << line.positionAt(along).x << " " << line.positionAt(along).y << " " << line.positionAt(along).z;
        EXPECT_GT(along, last) << "gate " << i + 1 << " comes before the one listed ahead of it";
        last = along;
    }
    auto* finish = sky::GameObject::findObjectOfType<EndPoint>();
    ASSERT_TRUE(finish);
    float finishAlong = line.project(finish->transform().position(), hint);
    EXPECT_GT(finishAlong, last);
    EXPECT_LT(glm::length(line.positionAt(finishAlong) - finish->transform().position()), 1.0f);

    // A fail zone under every part of the course, well below it.
    auto zones = sky::GameObject::findObjectsOfType<LevelStatus>();
    ASSERT_FALSE(zones.empty());
    for (const auto& pt : line.points()) {
        bool under = false;
        for (LevelStatus* z : zones) {
            sky::Bounds b = z->getComponent<sky::BoxCollider>()->bounds();
            under |= pt.pos.x > b.min().x && pt.pos.x < b.max().x && pt.pos.z > b.min().z && pt.pos.z < b.max().z &&
                     b.max().y < pt.pos.y - 3;
        }
        ASSERT_TRUE(under) << "nothing catches a fall at " << pt.pos.x << ", " << pt.pos.y << ", " << pt.pos.z;
    }
    if (c.mode != "Gravity") {
        EXPECT_TRUE(sky::GameObject::findObjectsOfType<GravityToggle>().empty());
        return;
    }
    // Gravity: a zone that turns gravity up and one that turns it down again, both on the
    // line and in that order before the finish; gates between them hang under the road; a
    // fail zone over every part of the course catches an upward fall; a camera switcher.
    auto flips = sky::GameObject::findObjectsOfType<GravityToggle>();
    ASSERT_EQ(flips.size(), 2u);
    std::vector<float> at;
    for (GravityToggle* z : flips) {
        glm::vec3 p = z->transform().position();
        size_t h = 0;
        float along = line.project(p, h);
        // The zone reaches 5 m in from the wall of the loop, where the line runs.
        EXPECT_LT(glm::length(line.positionAt(along) - p), 5.0f) << "a gravity zone is off the line";
        at.push_back(along);
    }
    std::sort(at.begin(), at.end());
    EXPECT_LT(at[1], finishAlong);
    hint = 0;
    for (const auto& gate : list->Checkpoints) {
        float along = line.project(gate->position(), hint);
        bool between = along > at[0] && along < at[1];
        EXPECT_EQ(gate->up().y < 0, between) << "gate at " << along << " m, gravity zones at " << at[0] << " and " << at[1];
    }
    for (const auto& pt : line.points()) {
        bool over = false;
        for (LevelStatus* z : zones) {
            sky::Bounds b = z->getComponent<sky::BoxCollider>()->bounds();
            over |= pt.pos.x > b.min().x && pt.pos.x < b.max().x && pt.pos.z > b.min().z && pt.pos.z < b.max().z &&
                    b.min().y > pt.pos.y + 5;
        }
        ASSERT_TRUE(over) << "nothing catches an upward fall at " << pt.pos.x << ", " << pt.pos.y << ", " << pt.pos.z;
    }
    EXPECT_TRUE(sky::GameObject::findObjectOfType<CameraChange>());
}

INSTANTIATE_TEST_SUITE_P(Career, EveryLevel, ::testing::ValuesIn(careerLevels(false)),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             char name[48];
                             std::snprintf(name, sizeof name, "Level%02d_%s", info.param.level, info.param.mode.c_str());
                             return std::string(name);
                         });

TEST_F(LevelContent, EachModeGetsLongerNarrowerAndJumpsFurther) {
    struct Measure {
        int level = 0, difficulty = 0;
        float length = 0, narrowest = 0, flight = 0, underside = 0;
        float hazardsPer100m = 0, fastest = 0;  // hazards on the course; degrees per second of the fastest
    };
    std::map<std::string, std::vector<Measure>> byMode;
    for (const LevelCase& c : careerLevels(false)) {
        AutopilotLine line = loadLevel(c);
        Measure m;
        m.level = c.level;
        m.difficulty = settings()["course"]["difficulty"].get<int>();
        m.length = line.length();
        m.narrowest = narrowestRoad();
        m.flight = longestFlight(line);
        m.underside = undersideLength(line);
        m.hazardsPer100m = settings()["course"].value("hazards", 0) * 100.0f / std::max(1.0f, m.length);
        for (ConstantRotator* r : sky::GameObject::findObjectsOfType<ConstantRotator>())
            m.fastest = std::max(m.fastest, glm::length(r->perSecond()));
        byMode[c.mode].push_back(m);
    }
    std::printf("%-9s %-6s %4s %8s %10s %8s %12s %9s %8s\n", "mode", "level", "diff", "length", "narrowest", "flight",
                "upside down", "haz/100m", "fastest");
    for (const auto& [mode, list] : byMode) {
        SCOPED_TRACE(mode);
        for (const Measure& m : list)
            std::printf("%-9s %-6d %4d %6.0f m %8.1f m %6.0f m %10.0f m %9.2f %6.0f/s\n", mode.c_str(), m.level, m.difficulty,
                        m.length, m.narrowest, m.flight, m.underside, m.hazardsPer100m, m.fastest);
        for (size_t i = 1; i < list.size(); ++i) EXPECT_GE(list[i].difficulty, list[i - 1].difficulty) << "level " << list[i].level;
        const Measure &first = list.front(), &last = list.back();
        EXPECT_EQ(first.difficulty, 1);
        EXPECT_EQ(last.difficulty, 10);
        EXPECT_GT(last.length, first.length * 1.3f);
        EXPECT_LT(last.narrowest, first.narrowest);
        EXPECT_GT(last.flight, first.flight);
        if (mode == "Gravity") {
            // Every Gravity course is driven partly under the road, more of it as they rise.
            for (const Measure& m : list) EXPECT_GT(m.underside, 0.2f * m.length) << "level " << m.level;
            EXPECT_GT(last.underside, first.underside * 1.5f);
        } else {
            for (const Measure& m : list) EXPECT_EQ(m.underside, 0.0f) << "level " << m.level;
        }
        // Survival bites harder as it goes: more hazards a stretch, turning faster.
        if (mode == "Survival") {
            EXPECT_GT(last.hazardsPer100m, first.hazardsPer100m);
            EXPECT_GT(last.fastest, first.fastest);
            float firstHalf = 0, secondHalf = 0;
            for (size_t i = 0; i < list.size(); ++i) (i < list.size() / 2 ? firstHalf : secondHalf) += list[i].hazardsPer100m;
            EXPECT_GT(secondHalf, firstHalf);
        }
        if (mode == "Classic") EXPECT_GT(last.hazardsPer100m, first.hazardsPer100m);
    }
    // Water under some jumps, each with reset points to put a car back on the road.
    int watered = 0;
    for (const LevelCase& c : careerLevels(false)) {
        if (c.mode == "Gravity") continue;
        loadLevel(c);
        for (WaterBasic* w : sky::GameObject::findObjectsOfType<WaterBasic>()) {
            ++watered;
            EXPECT_GE(w->spawnPos.size(), 2u) << c.label();
        }
    }
    EXPECT_GE(watered, 4);
}

}  // namespace
}  // namespace levelstest
