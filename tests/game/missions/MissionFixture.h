/*
 * Builds a playable scene out of JSON, loads it through the engine, and drives it by placing the
 * car and advancing frames. A test writes the courses its missions name, then calls loadScene,
 * then startMission; loading creates the objects that the look-up helpers search for. Objects in
 * the JSON are tied together by number: an "id" on an object or component is what a "ref"
 * elsewhere points to, so the two must be changed together. Courses, HUD objects and the car are
 * looked up afresh on each call, while the mission manager is held from the load.
 */
#pragma once
// A small free-roam scene built by the test: a car (a plain body tagged "Car"), the HUD
// with the mission panels, an arrow, a mission manager with two markers, and course
// templates written as resources. Each test builds the courses it needs.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/level/CanvasManager_.h"
#include "game/level/LevelManager.h"
#include "game/missions/MissionManager.h"
#include "support/TestSupport.h"

namespace missiontest {

using namespace stunts;
using json = nlohmann::json;

// The form a field takes when it points to the object or component carrying this id.
inline json ref(int id) { return {{"ref", id}}; }
// The id is on the Text component, not on the object, so a ref to it fills a field that wants a
// Text.
inline json text(const std::string& name, int id) {
    return {{"name", name}, {"components", json::array({{{"type", "Text"}, {"id", id}}})}};
}
// A panel with an icon (child 0) and a read-out (child 1).
inline json panel(const std::string& name, int id, int textId, bool active = false) {
    // Here id belongs to the panel object, for switching it on and off, and textId to the Text in
    // its second child. The order of the children matters: counter() reads child 1.
    return {{"name", name}, {"id", id}, {"active", active},
            {"children", json::array({{{"name", "Icon"}}, text("Value", textId)})}};
}

// A course: flags and numbers of its LevelManager.
struct Course {
    // Written out as the template's ringPosition. At least two are needed, or the scene is refused
    // as it loads.
    std::vector<glm::vec3> rings;
    bool timeMode = false, destruction = false, speedTrap = false, mirror = false;
    float leveltime = 0, speedTarget = 0;
    int destructionAmount = 0;
    // Becomes the children of the course template's root; empty unless a test adds props or other
    // objects.
    json extraChildren = json::array();
};

// Owns the engine, a preferences store in a temporary folder and the scene. The store and the time
// scale are global to the engine, so they are set on the way in and put back on the way out, and
// one test can't affect the next.
class MissionTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the engine can already take resources here.
    // The store needs the folder's path, which is why data is declared before it.
    MissionTest() : store(std::make_unique<sky::KeyValueStore>(data.path() / "prefs.db")) {
        sky::KeyValueStore::setCurrent(store.get());
        sky::Time::setTimeScale(1);
        // Every course from writeCourse names this template as its ring. The root is inactive, and
        // the trigger box, 6 wide, 6 high and 2 deep, sits with the PickUp on a child.
        engine.writeResource("Ring", {{"template",
                                       {{"name", "Ring"},
                                        {"active", false},
                                        {"children", json::array({{{"name", "Part"},
                                                                   {"components", json::array({
                                                                       {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {6, 6, 2}}}}},
                                                                       {{"type", "PickUp"}},
                                                                   })}}})}}}});
    }
    ~MissionTest() override {
        // A test may end while paused, with the scale at 0.
        sky::Time::setTimeScale(1);
        // The engine holds a plain pointer to the store, so it is cleared here, before the members
        // are destroyed and the pointer goes stale.
        sky::KeyValueStore::setCurrent(nullptr);
    }

    // Turns a Course into a template whose root carries the tag "LevelManager", by which course()
    // finds the running one. The field names are matched as text, so odd spellings such as
    // "destructionAmout" must stay as they are.
    void writeCourse(const std::string& name, const Course& c) {
        json pos = json::array();
        for (auto& p : c.rings) pos.push_back({p.x, p.y, p.z});
        engine.writeResource(name, {{"template",
                                     {{"name", name},
                                      {"tag", "LevelManager"},
                                      {"components", json::array({{{"type", "LevelManager"},
                                                                   {"fields",
                                                                    {{"ring", "Ring"},
                                                                     {"ringPosition", pos},
                                                                     {"timeMode", c.timeMode},
                                                                     {"leveltime", c.leveltime},
                                                                     {"destructionMode_", c.destruction},
                                                                     {"destructionAmout", c.destructionAmount},
                                                                     {"speedTrapMode_", c.speedTrap},
                                                                     {"speedtrap_Target", c.speedTarget},
                                                                     {"mirrorpoints", c.mirror}}}}})},
                                      {"children", c.extraChildren}}}});
    }

    // A mission record: type, course resource, base time, target, reward.
    static json mission(int type, const std::string& course, float time, int target, int reward, bool unlocked = true) {
        // The course name doubles as the mission's title and its template. Whether the mission is
        // time-bounded follows from the time: 60 gives true, 0 gives false. The spawn point is
        // always id 300, the Transform of "Course Spawn".
        return {{"missionName", course}, {"missionType", type}, {"missionTemplate", course}, {"spawnPoints", ref(300)},
                {"discription", "Go"},   {"time", time},        {"target", target},            {"reward", reward},
                {"statement_", "Do it"}, {"isUnlocked", unlocked}, {"isTimeBounded", time > 0}};
    }

    // The scene, with the missions given; one marker per mission, mission i at x = 1000 (i + 1).
    void loadScene(const json& missions, json markers = nullptr) {
        // Only null asks for default markers; an empty array is taken as it is and gives a scene
        // without any. Defaults are named by index, so two missions get "0" at x = 1000 and "1" at
        // x = 2000.
        if (markers.is_null()) {
            markers = json::array();
            for (size_t i = 0; i < missions.size(); ++i)
                markers.push_back(marker(std::to_string(i), {1000.0f * (i + 1), 0, 0}));
        }
        // Looked up by mission type: 0 to 2 and 8 have their own titles, and 3 to 7 share "Race".
        // The loop below runs to the same nine, so every list indexed by type has the same length.
        json typeNames = json::array({"Destruction", "Time Trail", "Speed Trap", "Race", "Race", "Race", "Race", "Race", "Stunt"});
        json thumbs = json::array(), icons = json::array(), winPopups = json::array(), rewards = json::array(),
             targets = json::array(), thumbRefs = json::array(), popupRefs = json::array();
        // Each list has its own block of ids: thumbnails 400 to 408, popups 500 to 508, reward
        // texts 520 to 528 and target texts 540 to 548. More than twenty types would make the
        // popup ids run into the reward ids.
        for (int i = 0; i < 9; ++i) {
            thumbs.push_back({{"name", "Thumb " + std::to_string(i)}, {"active", false},
                              {"components", json::array({{{"type", "Image"}, {"id", 400 + i}}})}});
            thumbRefs.push_back(ref(400 + i));
            // The objective icons stay null, but the list still has one entry for each type.
            icons.push_back(nullptr);
            json popup = {{"name", "Win " + std::to_string(i)}, {"id", 500 + i}, {"active", false},
                          {"components", json::array({{{"type", "WinPopUp"}, {"fields", {{"missionManager", ref(200)}}}}})},
                          {"children", json::array({text("Reward", 520 + i), text("Target", 540 + i)})}};
            winPopups.push_back(popup);
            popupRefs.push_back(ref(500 + i));
            rewards.push_back(ref(520 + i));
            targets.push_back(ref(540 + i));
        }
        // What carries the id has to suit the field: 111 and 112 are Text components and 113 is a
        // Button, while 114 to 123 are whole objects. References may point ahead, as 200 does to
        // the manager, written later in the scene.
        json canvas = {
            {"name", "Canvas"},
            {"components", json::array({{{"type", "CanvasManager_"},
                                         {"fields",
                                          {{"speedTrap_Current", ref(111)}, {"speedTrap_Target", ref(112)},
                                           {"skipbtn", ref(113)}, {"losePopup", ref(114)},
                                           {"completePopup", popupRefs}, {"collectedObjStats", ref(115)},
                                           {"speedTrap_Canvas", ref(116)}, {"destruction_Canvas", ref(117)},
                                           {"scorePopUp_Canvas", ref(118)}, {"timer_Canvas", ref(119)},
                                           {"skipPopup", ref(120)}, {"rewards", rewards}, {"target_", targets},
                                           {"HUD_", ref(121)}, {"restartBtn", ref(122)}, {"respawnBtn", ref(123)},
                                           {"missionManager_", ref(200)}}}}})},
            {"children",
             json::array({
                 {{"name", "HUD"}, {"id", 121}},
                 {{"name", "Restart"}, {"id", 122}},
                 {{"name", "Respawn"}, {"id", 123}},
                 {{"name", "Skip"}, {"components", json::array({{{"type", "Button"}, {"id", 113}}})}},
                 {{"name", "Lose PopUp"}, {"id", 114}, {"active", false}},
                 {{"name", "Skip PopUp"}, {"id", 120}, {"active", false}},
                 panel("Counter", 115, 130),
                 panel("Speed Trap Panel", 116, 131),
                 panel("Destruction Panel", 117, 132),
                 {{"name", "Score PopUp"}, {"id", 118}, {"active", false},
                  {"children", json::array({text("Current", 111), text("Target", 112)})}},
                 panel("Timer", 119, 133),
                 {{"name", "Objective Panel"}, {"id", 201}, {"active", false}},
                 {{"name", "Mission Panel"}, {"id", 202}, {"active", false}},
                 text("Mission Title", 203), text("Difficulty", 204), text("Description", 205), text("Mission Time", 206),
                 text("Mission Target", 207), text("Statement", 208), text("Mission Reward", 209),
                 {{"name", "Start"}, {"components", json::array({{{"type", "Button"}, {"id", 210}}})}},
                 {{"name", "Lock"}, {"components", json::array({{{"type", "Image"}, {"id", 211}}})}},
                 {{"name", "Time Badge"}, {"id", 212}},
                 {{"name", "Thumbs"}, {"children", thumbs}},
                 {{"name", "Popups"}, {"children", winPopups}},
             })}};
        // The car has no gravity, so it stays wherever place() puts it, and it starts at z = -50,
        // short of a first ring at 0. The canvas hangs under the object tagged "Canves", where
        // object() begins its search. The markers are children of the manager and go on and off
        // with it.
        json scene = {{"objects",
                       json::array({
                           {{"name", "Car"}, {"tag", "Car"}, {"position", {0, 0, -50}},
                            {"components", json::array({{{"type", "Rigidbody"}, {"fields", {{"useGravity", false}}}},
                                                        {{"type", "BoxCollider"}, {"fields", {{"size", {2, 1, 4}}}}}})}},
                           {{"name", "Level HUD"}, {"tag", "Canves"}, {"children", json::array({canvas})}},
                           {{"name", "Arrow"}, {"components", json::array({{{"type", "DirectionalArrowScript"}}})}},
                           {{"name", "Course Spawn"}, {"components", json::array({{{"type", "Transform"}, {"id", 300}}})}},
                           {{"name", "Missions"},
                            {"components",
                             json::array({{{"type", "MissionManager"},
                                           {"id", 200},
                                           {"fields",
                                            {{"lockImage_", ref(211)}, {"startbtn", ref(210)},
                                             {"missionPanel", ref(202)}, {"missionTitle", ref(203)},
                                             {"missionDifficulity", ref(204)}, {"missionDescription", ref(205)},
                                             {"missionThumbnail", thumbRefs}, {"missionTypes", typeNames},
                                             {"difficulity", difficultyNames},
                                             {"missionObjectivePanel", ref(201)}, {"timeBG", ref(212)},
                                             {"time", ref(206)}, {"target", ref(207)},
                                             {"missionStatement", ref(208)}, {"objectivereward", ref(209)},
                                             {"objectivePanel_TargetThumbs", icons}, {"mission_", missions}}}}})},
                            {"children", markers}},
                       })}};
        // The index gives the file its name, scene58.json, which the content tests expect to find
        // in error messages.
        engine.writeScene(58, "Free Roam", scene);
        // A failed ASSERT leaves only this function: the calling test would go on with manager_
        // still empty.
        ASSERT_TRUE(sky::SceneManager::loadSceneNow(58));
        manager_ = sky::GameObject::findObjectOfType<MissionManager>();
        frames(1);
    }
    // The name must be the index of a mission in the list, as the loader checks it. The trigger is
    // a cube with sides of 10.
    static json marker(const std::string& name, glm::vec3 at) {
        return {{"name", name},
                {"position", {at.x, at.y, at.z}},
                {"components", json::array({{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {10, 10, 10}}}}},
                                            {{"type", "StartMission"}}})},
                {"children", json::array({{{"name", "Sign"}}})}};
    }

    void frames(int n) { engine.frames(n); }
    // Counts sixty frames to the second and rounds a part frame up: 2.1 seconds is 126 frames. The
    // tiny subtraction keeps a rounding error just above a whole number from adding one more.
    void run(double seconds) { engine.frames((int)std::ceil(seconds * 60 - 1e-9)); }
    // Each frame lasts one fixed time step, so contacts and triggers can be counted in physics
    // steps, not seconds.
    void steps(int n) { engine.frames(n, sky::Time::fixedDeltaTime()); }

    // Kept from the load: the manager's object is off while a mission runs.
    MissionManager& missions() { return *manager_; }
    CanvasManager_& hud() { return *CanvasManager_::instance; }
    // Null when no course is running, which the abort test relies on. Helpers such as passRing use
    // the result unchecked and need a running mission.
    LevelManager* course() {
        sky::GameObject* g = sky::GameObject::findWithTag("LevelManager");
        return g ? g->getComponent<LevelManager>() : nullptr;
    }
    sky::GameObject* car() { return sky::GameObject::findWithTag("Car"); }
    // Searches only below the HUD's root, so the car, the arrow and the markers can't be found
    // this way.
    sky::GameObject* object(const std::string& name) {
        return sky::GameObject::findWithTag("Canves")->findDescendant(name);
    }
    // True only if the object and all its parents are on. A name that isn't found also gives
    // false, so a check that something is hidden needs the exact name.
    bool active(const std::string& name) {
        sky::GameObject* g = object(name);
        return g && g->activeInHierarchy();
    }
    std::string textOf(const std::string& name, int child = -1) {
        sky::GameObject* g = object(name);
        if (g && child >= 0) g = g->child(child);
        auto* t = g ? g->getComponent<sky::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    std::string counter() { return textOf("Counter", 1); }

    // Puts the car at a point with a velocity; the next physics steps see it there.
    void place(const glm::vec3& p, glm::vec3 velocity = glm::vec3(0)) {
        // Spin left from an earlier collision is cleared along with the old velocity, but the
        // car's rotation is kept as it was.
        car()->transform().setPosition(p);
        auto* body = car()->getComponent<sky::Rigidbody>();
        body->setVelocity(velocity);
        body->setAngularVelocity(glm::vec3(0));
    }
    // Drives through ring k of the running course.
    void passRing(int k, glm::vec3 velocity = glm::vec3(0)) {
        // With the default velocity the car is simply set down inside the ring, and two steps give
        // the trigger time to notice it. Lifting it 50 afterwards takes it well clear of a box 6
        // high, and the last step lets it leave.
        place(course()->ringPosition[k], velocity);
        steps(2);
        place(course()->ringPosition[k] + glm::vec3(0, 50, 0));
        steps(1);
    }
    // Start and accept mission i from its popup.
    void startMission(int i) {
        // The calls follow the player's path and must keep this order: choose the mission, start
        // it, then accept it once the course has had a frame. On return ring 0 is already
        // collected, so a count begins at 1.
        missions().MissionPopupInit(i);
        missions().MissionStartButton();
        frames(1);  // the course's first frame: the car goes into ring 0
        missions().MissionAcceptButton();
        steps(2);
    }

    sky::Ref<MissionManager> manager_;
    // Read by loadScene, so a test that wants other names must change it before loading.
    json difficultyNames = json::array({"Easy", "Medium", "Hard"});
    // Members are destroyed in reverse order: the engine first, then the store, and last the
    // folder that holds the store's file. Keep this order when adding members.
    skytest::TempDir data;
    std::unique_ptr<sky::KeyValueStore> store;
    skytest::EngineFixture engine;
};

// Ring positions along +z, 40 apart.
inline std::vector<glm::vec3> line(int n) {
    // line(3) gives z = 0, 40 and 80. The gaps are far longer than the car's 4, so it can't be in
    // two rings at once.
    std::vector<glm::vec3> out;
    for (int i = 0; i < n; ++i) out.push_back({0.0f, 0.0f, 40.0f * i});
    return out;
}

}  // namespace missiontest
