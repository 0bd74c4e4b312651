// The distant scenery around and below each career level, and its clouds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "game/autopilot/AutopilotLine.h"
#include "game/career_support/CareerFixture.h"
#include "LevelCases.h"

using namespace stunts;

namespace levelstest {
namespace {

class LevelScenery : public careertest::CareerTest, public ::testing::WithParamInterface<LevelCase> {
protected:
    AutopilotLine loadLevel(const LevelCase& c) {
        returningPlayer(c.mode, c.buildIndex);
        load(c.buildIndex);
        frames(1);
        return AutopilotLine::fromSettings(sky::SceneManager::activeScene().settings());
    }
};

// The distant rocks and the clouds are only to look at: nothing in them the car, the
// autopilot or a fail zone could touch, no shadows, shared low-poly models (one draw per
// shape), and every rock far out from every part of the road.
TEST_P(LevelScenery, IsOnlyToLookAt) {
    AutopilotLine line = loadLevel(GetParam());
    for (const char* name : {"Scenery", "Clouds"}) {
        sky::GameObject* group = object(name);
        ASSERT_TRUE(group) << name;
        auto renderers = group->getComponentsInChildren<sky::MeshRenderer>(true);
        EXPECT_GE(renderers.size(), 6u) << name;
        for (sky::MeshRenderer* r : renderers) {
            EXPECT_FALSE(r->gameObject().getComponent("Collider")) << "a collider in " << name;
            EXPECT_EQ(r->gameObject().childCount(), 0u);
            ASSERT_TRUE(r->model) << name << " draws a primitive";
            EXPECT_FALSE(r->castShadows) << name;
            if (std::string(name) == "Clouds") {
                EXPECT_EQ(r->model->resourceName(), "Levels/Models/Cloud");
                continue;
            }
            EXPECT_FALSE(r->receiveShadows);
            EXPECT_EQ(r->model->resourceName().rfind("Levels/Models/" + GetParam().mode + " ", 0), 0u)
                << r->model->resourceName() << " is not of its mode";
            // The rock's whole box, in the ground plane, from the nearest point of the line.
            sky::Bounds b = r->bounds();
            float nearest = 1e9f;
            for (const auto& pt : line.points()) {
                float dx = std::max({b.min.x - pt.pos.x, 0.0f, pt.pos.x - b.max.x});
                float dz = std::max({b.min.z - pt.pos.z, 0.0f, pt.pos.z - b.max.z});
                nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz));
            }
            EXPECT_GT(nearest, 250.0f) << r->gameObject().name() << " comes near the course";
            EXPECT_LT(b.max.y, line.points().front().pos.y) << r->gameObject().name() << " rises above the start";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Career, LevelScenery, ::testing::ValuesIn(careerLevels(false)),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             char name[48];
                             std::snprintf(name, sizeof name, "Level%02d_%s", info.param.level, info.param.mode.c_str());
                             return std::string(name);
                         });

}  // namespace
}  // namespace levelstest
