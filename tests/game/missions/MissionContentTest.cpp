// Broken mission content is refused as the scene loads, naming the file, object and field;
// and the pause panel's abort ends a running mission.
#include "MissionFixture.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Serialization.h"
#include "game/vehicle/PausePanel.h"

namespace missiontest {
namespace {

struct BadContent {
    const char* name;
    const char* expected;  // part of the error
};

class MissionContentTest : public MissionTest, public ::testing::WithParamInterface<BadContent> {
protected:
    void loadBroken(const std::string& what) {
        Course good;
        good.rings = line(3);
        writeCourse("Run", good);
        Course oneRing;
        oneRing.rings = line(1);
        writeCourse("One Ring", oneRing);
        engine.writeResource("No Runner", {{"template", {{"name", "No Runner"}}}});
        json missions = json::array({mission(8, "Run", 0, 0, 100)});
        json markers = nullptr;
        if (what == "MarkerName") markers = json::array({marker("first", {0, 0, 0})});
        if (what == "MarkerIndex") markers = json::array({marker("0", {0, 0, 0}), marker("1", {10, 0, 0})});
        if (what == "MissionType") missions[0]["missionType"] = 9;
        if (what == "NoRunner") missions[0]["missionTemplate"] = "No Runner";
        if (what == "OneRing") missions[0]["missionTemplate"] = "One Ring";
        difficultyNames = what == "Difficulties" ? json::array({"Easy", "Hard"}) : json::array({"Easy", "Medium", "Hard"});
        loadScene(missions, markers);
    }
};

TEST_P(MissionContentTest, IsRefusedWithFileObjectAndField) {
    try {
        loadBroken(GetParam().name);
        FAIL() << "the scene loaded";
    } catch (const sky::ContentError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("scene58.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(GetParam().expected), std::string::npos) << msg;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissionContentTest,
    ::testing::Values(
        BadContent{"MarkerName", "object \"Missions/first\", field \"name\": a marker is named by its mission index"},
        BadContent{"MarkerIndex", "object \"Missions/1\", field \"name\": there is no mission 1"},
        BadContent{"MissionType", "field \"MissionManager.mission_[0].missionType\": mission type 9 has no title"},
        BadContent{"Difficulties", "field \"MissionManager.difficulity\": three difficulty names are needed"},
        BadContent{"NoRunner", "field \"MissionManager.mission_[0].missionTemplate\": the course template"},
        BadContent{"OneRing", "lists 1 ring positions; a course needs at least two"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionTest, AbortingFromThePauseMenuEndsTheMissionAndBringsTheMarkersBack) {
    Course c;
    c.rings = line(3);
    c.destruction = true;
    c.timeMode = true;
    c.leveltime = 60;
    c.destructionAmount = 5;
    writeCourse("Wreck", c);
    loadScene(json::array({mission(0, "Wreck", 60, 5, 100)}));
    sky::GameObject* pause = sky::createGameObject("Pause Panel");
    pause->setActive(false);
    auto* panel = pause->addComponent<PausePanel>();
    panel->missionManager = &missions();
    startMission(0);
    EXPECT_TRUE(active("Destruction Panel"));
    EXPECT_TRUE(active("Timer"));
    pause->setActive(true);
    frames(1);
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    panel->AbortMission();
    frames(1);
    EXPECT_FALSE(course());
    EXPECT_FALSE(sky::GameObject::findObjectOfType<LevelManager>());
    EXPECT_TRUE(missions().gameObject().activeSelf());
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FALSE(active("Destruction Panel"));
    EXPECT_FALSE(active("Timer"));
    EXPECT_FALSE(active("Counter"));
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace missiontest
