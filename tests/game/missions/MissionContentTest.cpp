// Broken mission content is refused as the scene loads, naming the file, object and field;
// and the pause panel's abort ends a running mission.
#include "MissionFixture.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Serialization.h"
#include "game/vehicle/PausePanel.h"

namespace missiontest {
namespace {

// One case. The name does three jobs: loadBroken picks the change to make by it, writeRace
// compares against it, and it becomes the test's own name, so it may hold only letters, digits and
// underscores.
struct BadContent {
    const char* name;
    const char* expected;             // part of the error
    // The scene file is the default because most faults sit in the scene; the race cases name the
    // course template, where theirs is written.
    const char* file = "scene58.json";  // the file it names
};

// Builds content that is sound except for one thing chosen by the case name, so the error can be
// traced to that one change.
class MissionContentTest : public MissionTest, public ::testing::WithParamInterface<BadContent> {
protected:
    // A race course with one thing wrong: more opponents than the grid holds, no route
    // first, two paces, no race rules on the course.
    void writeRace(const std::string& what) {
        json pos = json::array({{0, 1, 0}, {0, 1, 50}});
        json route = {{"name", "Route"},
                      {"components", json::array({{{"type", "RaceRoute"},
                                                   {"fields", {{"points", json::array({{0, 0, 0}, {0, 0, 60}})},
                                                               {"pace", what == "RacePace" ? json::array({10, 12}) : json::array({10, 12, 14})}}}}})}};
        json slot = {{"name", "Grid 1"}, {"id", 20}};
        // Only the order differs: both children are there, but with the grid slot first the race's
        // first child is no longer the route.
        json kids = what == "RaceNoRoute" ? json::array({slot, route}) : json::array({route, slot});
        // One car is listed, so an amount of 1 fits and 2 exceeds it. Both grid positions refer to
        // the same slot, id 20.
        json race = {{"name", "Race"}, {"active", false},
                     {"components", json::array({{{"type", "HeadToHeadRace"},
                                                  {"fields", {{"aiCars", json::array({"Run"})},
                                                              {"aicarsPos", json::array({{{"ref", 20}}, {{"ref", 20}}})},
                                                              {"opponentsAmount", what == "RaceTooMany" ? 2 : 1}}}}})},
                     {"children", kids}};
        json comps = json::array({{{"type", "LevelManager"}, {"fields", {{"ring", "Ring"}, {"ringPosition", pos}}}}});
        if (what != "RaceNoRules") comps.push_back({{"type", "RaceCourse"}, {"fields", {{"race", {{"ref", 1}}}}}});
        // The id must be set before the next line copies the race into the template; the
        // RaceCourse field above refers to it as 1.
        race["id"] = 1;
        engine.writeResource("Bad Race", {{"template", {{"name", "Bad Race"}, {"tag", "LevelManager"}, {"components", comps},
                                                         {"children", json::array({race})}}}});
    }

    // Writes every course first, then alters the one mission record, the markers or the names.
    // Cases that concern something else leave the valid defaults in place.
    void loadBroken(const std::string& what) {
        Course good;
        good.rings = line(3);
        writeCourse("Run", good);
        Course oneRing;
        oneRing.rings = line(1);
        writeCourse("One Ring", oneRing);
        engine.writeResource("No Runner", {{"template", {{"name", "No Runner"}}}});
        json missions = json::array({mission(8, "Run", 0, 0, 100)});
        // Null makes loadScene create the matching markers itself; only the two marker cases pass
        // their own.
        json markers = nullptr;
        if (what == "MarkerName") markers = json::array({marker("first", {0, 0, 0})});
        // There is a single mission, so index 0 is valid and "1" is the first name that points
        // past the list.
        if (what == "MarkerIndex") markers = json::array({marker("0", {0, 0, 0}), marker("1", {10, 0, 0})});
        // The scene lists nine type names, for types 0 to 8, so 9 is the first without a title.
        if (what == "MissionType") missions[0]["missionType"] = 9;
        if (what == "NoRunner") missions[0]["missionTemplate"] = "No Runner";
        if (what == "OneRing") missions[0]["missionTemplate"] = "One Ring";
        // All four race cases begin with "Race", and this prefix sends them to writeRace, which
        // tells them apart.
        if (what.rfind("Race", 0) == 0) {
            writeRace(what);
            missions[0]["missionTemplate"] = "Bad Race";
        }
        // Has to be set before loadScene, which copies the names into the manager's fields.
        difficultyNames = what == "Difficulties" ? json::array({"Easy", "Hard"}) : json::array({"Easy", "Medium", "Hard"});
        loadScene(missions, markers);
    }
};

// The error has to come out of the load itself, and its text must hold both the file and the
// expected part. A load that succeeds reaches FAIL.
TEST_P(MissionContentTest, IsRefusedWithFileObjectAndField) {
    try {
        loadBroken(GetParam().name);
        FAIL() << "the scene loaded";
    } catch (const sky::ContentError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find(GetParam().file), std::string::npos) << msg;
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
        BadContent{"OneRing", "lists 1 ring positions; a course needs at least two"},
        BadContent{"RaceTooMany", "object \"Bad Race/Race\", field \"HeadToHeadRace.opponentsAmount\": 2 opponents, but the race lists 1 car",
                   "Bad Race.json"},
        BadContent{"RaceNoRoute", "object \"Bad Race/Race\", field \"children\": the race's first child is the route", "Bad Race.json"},
        BadContent{"RacePace", "object \"Bad Race/Race/Route\", field \"RaceRoute.pace\": a route needs three paces", "Bad Race.json"},
        BadContent{"RaceNoRules", "object \"Bad Race\", field \"components\": a course with a race needs a RaceCourse",
                   "Bad Race.json"}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the plain fixture, without a case. The course is both timed and a destruction task, so two
// HUD panels are up when the mission is aborted and both must be seen to close.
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
    // Switched off before the component is added and on again only once the mission runs, because
    // the active panel stops time.
    pause->setActive(false);
    auto* panel = pause->addComponent<PausePanel>();
    panel->missionManager = &missions();
    startMission(0);
    EXPECT_TRUE(active("Destruction Panel"));
    EXPECT_TRUE(active("Timer"));
    pause->setActive(true);
    frames(1);
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    // Called while the time scale is 0, so ending the mission must not wait for scaled time to
    // pass.
    panel->AbortMission();
    frames(1);
    // The course is looked for twice, by tag and by component, so that one left behind under
    // either would be found.
    EXPECT_FALSE(course());
    EXPECT_FALSE(sky::GameObject::findObjectOfType<LevelManager>());
    // The markers are children of the manager's object, so its being active again is what brings
    // them back.
    EXPECT_TRUE(missions().gameObject().activeSelf());
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FALSE(active("Destruction Panel"));
    EXPECT_FALSE(active("Timer"));
    EXPECT_FALSE(active("Counter"));
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace missiontest
