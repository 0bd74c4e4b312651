// The free-roam map's roadside: toll-booth barriers and the town's traffic.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/KeyValueStore.h"
#include "game/missions/TicketBooth.h"
#include "game/missions/TrafficCar.h"
#include "game/missions/TrafficManager.h"

namespace {

using namespace stunts;
using json = nlohmann::json;

// A body without gravity stays at the height it is placed at, so the scenes need no ground. An
// empty tag leaves the key out altogether, which gives an object of the same shape that is not
// marked as a car.
json carObject(const std::string& name, glm::vec3 at, const std::string& tag = "Car") {
    json o = {{"name", name},
              {"position", {at.x, at.y, at.z}},
              {"components", json::array({{{"type", "Rigidbody"}, {"fields", {{"useGravity", false}}}},
                                          {{"type", "BoxCollider"}, {"fields", {{"size", {2, 1, 4}}}}}})}};
    if (!tag.empty()) o["tag"] = tag;
    return o;
}

// Gives each test its own preferences store and a running engine. The store is made current before
// any scene loads, so components never start without one. The time scale is global and is reset in
// case an earlier test changed it.
class RoadsideTest : public ::testing::Test {
protected:
    RoadsideTest() : store(std::make_unique<sky::KeyValueStore>(data.path() / "prefs.db")) {
        sky::KeyValueStore::setCurrent(store.get());
        sky::Time::setTimeScale(1);
    }
    // Clears the global pointer before the members go, so nothing can reach the store through it
    // afterwards.
    ~RoadsideTest() override { sky::KeyValueStore::setCurrent(nullptr); }

    // Writes the objects as scene 58 and loads it at once; the extra frame lets the components
    // start before a test looks at them. A failed assertion leaves only this helper, not the test
    // that called it.
    void load(const json& objects) {
        engine.writeScene(58, "Free Roam", {{"objects", objects}});
        ASSERT_TRUE(sky::SceneManager::loadSceneNow(58));
        engine.frames(1);
    }
    // Moves an object directly and stops it, so that it stays where it was put. The two frames of
    // one fixed step each let the physics notice the new overlaps and report who entered or left a
    // trigger.
    void place(const std::string& name, glm::vec3 at) {
        sky::GameObject* g = sky::GameObject::find(name);
        ASSERT_NE(g, nullptr) << name;
        g->transform().setPosition(at);
        if (auto* rb = g->getComponent<sky::Rigidbody>()) rb->setVelocity(glm::vec3(0));
        engine.frames(2, sky::Time::fixedDeltaTime());
    }
    // Whole frames at 60 to the second, rounded up: 6 seconds are 360 frames. The tiny subtraction
    // keeps a product that lands a rounding error above a whole number from costing an extra
    // frame.
    void run(double seconds) { engine.frames((int)std::ceil(seconds * 60 - 1e-9)); }

    // The order of these members matters. The store opens its file inside data, so data is built
    // first, and as members are destroyed in reverse the engine goes before the store and the
    // store before its directory.
    skytest::TempDir data;
    std::unique_ptr<sky::KeyValueStore> store;
    skytest::EngineFixture engine;
};

// ---- the toll booth ----

class TollBoothTest : public RoadsideTest {
protected:
    void SetUp() override {
        // A motion that holds one angle for half a second: each key is a time followed by x, y and
        // z. Open and closed then differ only in z, 80 against 0.
        auto rot = [](double z) { return json{{"property", "rotation"}, {"keys", json::array({json::array({0, 0, 0, z}), json::array({0.5, 0, 0, z})})}}; };
        json barrier = {{"name", "Barrier"},
                        {"components", json::array({{{"type", "Animator"}, {"id", 10},
                                                     {"fields", {{"states", json::array({{{"name", "PollClose"}, {"motion", {{"name", "PollClose"}, {"tracks", json::array({rot(0)})}}}},
                                                                                         {{"name", "PollOpen"}, {"motion", {{"name", "PollOpen"}, {"tracks", json::array({rot(80)})}}}}})},
                                                                 {"defaultState", "PollClose"}}}}})}};
        // The trigger reaches 15 either way along z and 7 along x. A car at z = -5 or 8 is
        // therefore inside and one at 100 or -100 is outside. The ref of 10 is the id of the
        // barrier's Animator above.
        json booth = {{"name", "Booth"},
                      {"components", json::array({{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {14, 5, 30}}}}},
                                                  {{"type", "TicketBooth"}, {"fields", {{"poll", {{"ref", 10}}}}}}})},
                      {"children", json::array({barrier})}};
        load(json::array({booth, carObject("Car A", {0, 0, -100}), carObject("Car B", {30, 0, -100}),
                          carObject("Crate", {60, 0, -100}, "")}));
    }
    // Reads the state's name instead of the barrier's angle, so the tests don't depend on how far
    // a motion has played.
    std::string barrier() {
        return sky::GameObject::find("Booth/Barrier")->getComponent<sky::Animator>()->currentStateName();
    }
};

// The booth has to keep track of the cars inside it, as one leaving is not enough to close while
// another remains. The two cars are placed 13 apart, so they share the booth without touching.
TEST_F(TollBoothTest, TheBarrierStaysUpUntilTheLastCarHasLeft) {
    EXPECT_EQ(barrier(), "PollClose");
    place("Crate", {0, 0, 0});
    EXPECT_EQ(barrier(), "PollClose") << "only the player's car opens it";
    place("Crate", {60, 0, -100});
    place("Car A", {0, 0, -5});
    EXPECT_EQ(barrier(), "PollOpen");
    place("Car B", {0, 0, 8});
    EXPECT_EQ(barrier(), "PollOpen");
    place("Car A", {0, 0, 100});
    EXPECT_EQ(barrier(), "PollOpen") << "the second car is still in the booth";
    place("Car B", {0, 0, 100});
    EXPECT_EQ(barrier(), "PollClose");
    place("Car A", {0, 0, 0});
    EXPECT_EQ(barrier(), "PollOpen") << "and it opens again for the next car";
}

// A destroyed car cannot drive out. If the booth went on counting it, the barrier would stay open
// after Car B had left.
TEST_F(TollBoothTest, ACarRemovedInsideTheBoothLetsTheBarrierClose) {
    place("Car A", {0, 0, 0});
    place("Car B", {0, 0, 8});
    sky::destroy(*sky::GameObject::find("Car A"));
    // Lets the removal take effect while Car B is still inside, so the two departures are handled
    // separately.
    engine.frames(2, sky::Time::fixedDeltaTime());
    place("Car B", {0, 0, 100});
    EXPECT_EQ(barrier(), "PollClose");
}

// ---- traffic ----

class TrafficTest : public RoadsideTest {
protected:
    void SetUp() override {
        json car = {{"template",
                     {{"name", "Traffic"},
                      {"components", json::array({{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
                                                  {{"type", "BoxCollider"}, {"fields", {{"size", {1.9, 1.3, 4.2}}, {"center", {0, 0.95, 0}}}}},
                                                  {{"type", "TrafficCar"}}})}}}};
        engine.writeResource("Traffic", car);
        json traffic = {{"name", "Traffic"},
                        {"components", json::array({{{"type", "TrafficManager"},
                                                     {"fields", {{"carTemplates", {"Traffic"}}, {"cars", 8}, {"origin", {0, 0}}, {"lines", 3},
                                                                 {"spacing", 70}, {"roadWidth", 14}, {"laneOffset", 3.5}, {"cruiseSpeed", 10}}}}})}};
        load(json::array({traffic, carObject("Player", {500, 0, 500})}));
    }
    TrafficManager& manager() { return *sky::GameObject::findObjectOfType<TrafficManager>(); }
    std::vector<TrafficCar*> cars() { return sky::GameObject::findObjectsOfType<TrafficCar>(); }
    // Is p on a lane of the 3x3 grid (or crossing a junction)?
    static bool onRoad(glm::vec3 p) {
        // Rounds to the nearest street and allows half a road width. 75 belongs to the street at
        // 70, being 5 off; 100 also rounds to 70 but is 30 off and fails. The limits on cell rule
        // out streets the grid does not have, such as -70 or 210.
        auto near = [](float v) {
            float cell = std::round(v / 70.0f) * 70.0f;
            return std::abs(v - cell) <= 7.0f && cell >= 0 && cell <= 140;
        };
        bool inside = p.x > -7 && p.x < 147 && p.z > -7 && p.z < 147;
        // Being near a street on one axis is enough, since the other coordinate then just says how
        // far along it the car is. Near on both means a junction.
        return inside && (near(p.x) || near(p.z));
    }
};

// Only the stored value is changed and the manager is not called, so it has to notice the switch
// by itself within two frames.
TEST_F(TrafficTest, TheSwitchBringsTheCarsAndTakesThemAwayAtOnce) {
    EXPECT_EQ(cars().size(), 8u) << "on when the switch was never set";
    store->setInt("TrafficState", 0);
    engine.frames(2);
    EXPECT_TRUE(cars().empty());
    EXPECT_FALSE(manager().trafficOn());
    store->setInt("TrafficState", 1);
    engine.frames(2);
    EXPECT_EQ(cars().size(), 8u);
}

TEST_F(TrafficTest, CarsKeepToTheRoadsNeverRunIntoOneAnotherAndNeverJam) {
    float closest = 1e9f, farthest = 0;
    std::vector<glm::vec3> start;
    for (TrafficCar* c : cars()) start.push_back(c->transform().position());
    // One running stop time for each car, matched by its index in cars(). This relies on the list
    // keeping its size and order, which is why the traffic switch is left alone during the run.
    std::vector<float> stopped(start.size(), 0.0f);
    float longestStop = 0;
    // Four minutes of driving, 14400 frames, with the checks made on each of them so that a brief
    // overlap is not missed.
    for (int step = 0; step < 60 * 240; ++step) {
        engine.frames(1);
        auto all = cars();
        for (size_t i = 0; i < all.size(); ++i) {
            // Adds a frame's time while the car is as good as standing and starts again from zero
            // once it moves, so only unbroken waits count.
            stopped[i] = all[i]->speed < 0.1f ? stopped[i] + 1.0f / 60 : 0.0f;
            longestStop = std::max(longestStop, stopped[i]);
            glm::vec3 p = all[i]->transform().position();
            ASSERT_TRUE(onRoad(p)) << "car " << i << " left the road at " << p.x << ", " << p.z << " (frame " << step << ")";
            for (size_t j = i + 1; j < all.size(); ++j)
                closest = std::min(closest, glm::length(p - all[j]->transform().position()));
        }
    }
    auto all = cars();
    for (size_t i = 0; i < all.size(); ++i) farthest = std::max(farthest, glm::length(all[i]->transform().position() - start[i]));
    // Distances are between centres and a car is 4.2 long, so 4.4 leaves a narrow gap nose to
    // tail. Cars passing in opposing lanes are 7 apart and don't come near the limit.
    EXPECT_GT(closest, 4.4f) << "two cars overlapped";
    EXPECT_GT(farthest, 40.0f) << "the traffic moves";
    EXPECT_LT(longestStop, 15.0f) << "a car waited that long: the junctions jammed";
}

TEST_F(TrafficTest, ACarStopsShortOfThePlayerInItsLaneAndGoesOnWhenItMoves) {
    // The car with the longest clear run ahead on its lane.
    TrafficCar* car = nullptr;
    for (TrafficCar* c : cars())
        if (!c->leg.throughJunction && (!car || c->remaining() > car->remaining())) car = c;
    ASSERT_NE(car, nullptr);
    // The player goes 22 ahead, so the lane must run on for longer than that; otherwise the spot
    // would lie in or beyond the junction.
    ASSERT_GT(car->remaining(), 25.0f);
    glm::vec3 ahead = car->position() + car->heading() * 22.0f;
    place("Player", ahead);
    // At a cruise speed of 10 the car would cover far more than 22 in six seconds, so a gap that
    // remains means it really stopped.
    run(6);
    float gap = glm::length(ahead - car->transform().position());
    EXPECT_LT(car->speed, 0.05f);
    EXPECT_TRUE(car->waiting);
    // The half lengths of the two boxes add up to about 4.1 at most when they stand in line, so 6
    // between centres leaves nearly 2 of clear road.
    EXPECT_GT(gap, 6.0f) << "it stopped short, not against the player";
    place("Player", {500, 0, 500});
    run(3);
    EXPECT_GT(car->speed, 3.0f) << "off again once the way is clear";
}

TEST_F(TrafficTest, TheJunctionWaitsWhileThePlayerIsCrossingIt) {
    // The player parked on the middle junction: nobody drives into it.
    place("Player", {70, 0, 70});
    // Forty seconds at cruise speed would be 400 units, several blocks of 70, which gives the cars
    // time to reach the blocked junction.
    for (int step = 0; step < 60 * 40; ++step) {
        engine.frames(1);
        for (TrafficCar* c : cars()) {
            glm::vec3 p = c->transform().position();
            // Height is left out of the distance. On a lane 3.5 off the middle, a distance of 8 is
            // about 7.2 along the street, just outside the junction's edge at 7, so a car waiting
            // at the edge passes only if its centre stays out.
            ASSERT_GT(glm::length(glm::vec2(p.x - 70, p.z - 70)), 8.0f) << "a car drove into the player's junction";
        }
    }
}

}  // namespace
