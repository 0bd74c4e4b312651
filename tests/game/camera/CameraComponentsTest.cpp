// The small camera components: the orbit that cycles its targets, the showroom spin, the
// fly-round, the glide that hands over to an orbit, and the objects that face the car.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "game/camera/LookAt.h"
#include "game/camera/LookAt_InDirection.h"
#include "game/camera/MouseOrbitCycle.h"
#include "game/camera/OrbitCameraShowRoom.h"
#include "game/camera/RotateAroundCamera.h"
#include "game/camera/SmoothCamMovement.h"

namespace {

using namespace stunts;
using json = nlohmann::json;

// An object; with an id its transform can be referred to as {"ref": id}.
json at(const std::string& name, glm::vec3 p, json comps = json::array(), int id = 0) {
    // Callers write {} to reach the id argument, and that makes a null json rather than an empty
    // list. It is turned into an array here so that the insert below and the scene file always get
    // a list.
    if (!comps.is_array()) comps = json::array();
    // An id of 0 means no Transform entry is written, so nothing can refer to that object by its
    // transform.
    if (id) comps.insert(comps.begin(), json{{"type", "Transform"}, {"id", id}});
    return {{"name", name}, {"position", {p.x, p.y, p.z}}, {"components", comps}};
}
json ref(int id) { return {{"ref", id}}; }

// The fixture builds a one-scene project for each test: load() writes the objects as scene 1 and
// starts them, run() and tap() move time and the pointer, and obj() reads the result back. Time
// scale, input and the current store are global, so the constructor sets them and the destructor
// lets go of input and store.
class CameraComponentsTest : public ::testing::Test {
protected:
    CameraComponentsTest() : store(std::make_unique<sky::KeyValueStore>(data.path() / "prefs.db")) {
        sky::KeyValueStore::setCurrent(store.get());
        sky::Time::setTimeScale(1);
        sky::Input::releaseAll();
    }
    // This body runs before the members are destroyed, so the global store pointer is cleared
    // while the store still exists.
    ~CameraComponentsTest() override {
        sky::Input::releaseAll();
        sky::KeyValueStore::setCurrent(nullptr);
    }
    // The frame at the end lets the components start before the test looks at them. A failed
    // ASSERT returns from this helper only; the test body goes on.
    void load(const json& objects) {
        engine.writeScene(1, "Cams", {{"objects", objects}});
        ASSERT_TRUE(sky::SceneManager::loadSceneNow(1));
        engine.frames(1);
    }
    // Rounds to whole frames at 60 a second: 0.45 s is 27 frames.
    void run(double seconds) { engine.frames((int)std::lround(seconds * 60)); }
    // The result of find is dereferenced directly, so the name must be one from the loaded scene.
    static sky::GameObject& obj(const std::string& name) { return *sky::GameObject::find(name); }
    // Press and release each get a frame of their own; set within one frame, the press would be
    // overwritten before a component could read it.
    void tap() {
        sky::Input::setPointer(true, 640, 360);
        engine.frames(1);
        sky::Input::setPointer(false, 640, 360);
        engine.frames(1);
    }

    // The order matters: the store's file lies in this folder, so the folder is made first and
    // removed last.
    skytest::TempDir data;
    std::unique_ptr<sky::KeyValueStore> store;
    skytest::EngineFixture engine;
};

TEST_F(CameraComponentsTest, TheOrbitCyclesItsTargetsOnEachReleaseAndOrbitsTheCurrentOne) {
    load(json::array({at("A", {0, 0, 0}, {}, 1), at("B", {50, 0, 0}, {}, 2), at("C", {0, 0, 50}, {}, 3),
                      at("Cam", {0, 0, -3}, json::array({{{"type", "MouseOrbitCycle"},
                                                           {"fields", {{"gameObjectArray", json::array({ref(1), ref(2), ref(3)})}}}}}))}));
    auto& orbit = *obj("Cam").getComponent<MouseOrbitCycle>();
    EXPECT_EQ(orbit.currentTarget.get(), &obj("A").transform());
    // The first target is A before any tap, so three taps give B, C and then A again, with the
    // counter at 1, 2 and 0.
    const char* expected[] = {"B", "C", "A"};
    for (int i = 0; i < 3; ++i) {
        tap();
        EXPECT_EQ(orbit.currentCounter, (i + 1) % 3);
        glm::vec3 t = obj(expected[i]).transform().position();
        // Only the distance is checked; the angle of the orbit is left free.
        EXPECT_NEAR(glm::length(obj("Cam").transform().position() - t), orbit.distance, 1e-3f) << expected[i];
    }
}

TEST_F(CameraComponentsTest, OrbitPitchWrapsOnceThenClampsToItsLimits) {
    // -400 wraps to -40 and 400 to 40. 100 needs no wrap and is cut to 80, while -370 wraps to -10
    // first and then already lies within -20 to 80.
    struct Case { float angle, min, max, want; } cases[] = {
        {-400, -360, 360, -40}, {400, -360, 360, 40}, {30, -20, 80, 30}, {100, -20, 80, 80}, {-370, -20, 80, -10}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(MouseOrbitCycle::clampAngle(c.angle, c.min, c.max), c.want) << c.angle;
}

// The camera starts 10 units from the point along x. At 20 degrees a second, 4.5 s is 90 degrees,
// which brings x level with the point at 5; 13.5 s more completes 360 degrees and returns it to x
// 15, z 5. One frame's step on this circle is about 0.06, so the 0.1 tolerance allows for the
// extra frame that load() runs.
TEST_F(CameraComponentsTest, TheFlyRoundTurnsTwentyDegreesASecondAboutThePoint) {
    load(json::array({at("Point", {5, 0, 5}, {}, 1),
                      at("Cam", {15, 2, 5}, json::array({{{"type", "RotateAroundCamera"}, {"fields", {{"rotateAroundPoint", ref(1)}}}}}))}));
    run(4.5);
    glm::vec3 p = obj("Cam").transform().position();
    // Measured in the ground plane, since the camera's height of 2 is not part of the radius.
    EXPECT_NEAR(glm::length(glm::vec2(p.x - 5, p.z - 5)), 10.0f, 0.01f);
    EXPECT_NEAR(p.x, 5.0f, 0.1f) << "a quarter turn (a frame is a third of a degree)";
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    run(13.5);
    p = obj("Cam").transform().position();
    EXPECT_NEAR(p.x, 15.0f, 0.1f) << "a full turn in 18 s";
    EXPECT_NEAR(p.z, 5.0f, 0.1f);
}

TEST_F(CameraComponentsTest, TheGlideHandsOverToTheOrbitOnceItsFactorPassesOne) {
    // Id 2 belongs to the LookAt component itself, not to a transform, so the glide's reference
    // leads straight to the component it must enable. It starts disabled so that the hand-over can
    // be seen.
    load(json::array({at("Spot", {0, 0, 40}), at("Orbit", {0, 0, 0}, json::array({{{"type", "LookAt"}, {"id", 2}, {"enabled", false}}})),
                      at("Cam", {0, 0, 0}, json::array({{{"type", "SmoothCamMovement"}, {"fields", {{"mouseOrbit_", ref(2)}}}}}))}));
    auto& glide = *obj("Cam").getComponent<SmoothCamMovement>();
    auto& orbit = *obj("Orbit").getComponent<LookAt>();
    glide.CamMovement(&obj("Spot"));
    // The checks bracket the hand-over: 30 frames is midway, 57 frames is still before it, and 63
    // frames is past it.
    run(0.5);
    float z = obj("Cam").transform().position().z;
    EXPECT_GT(z, 10.0f);
    EXPECT_LT(z, 40.0f);
    EXPECT_FALSE(orbit.enabled());
    run(0.45);
    EXPECT_FALSE(orbit.enabled()) << "not before the factor passes 1";
    run(0.1);
    EXPECT_TRUE(orbit.enabled());
    EXPECT_NEAR(obj("Cam").transform().position().z, 40.0f, 1e-3f);
}

TEST_F(CameraComponentsTest, TheShowroomSpinsWithTheFingerOnlyWhileCarSelectionIsOpenAndCoasts) {
    load(json::array({at("Car Selection", {0, 0, 0}, {}, 1),
                      at("Car", {0, 0, 0}, json::array({{{"type", "OrbitCameraShowRoom"}, {"fields", {{"_lerpRate", 0.05}, {"carSelection", ref(1)}}}}}))}));
    auto yaw = [&] { return obj("Car").transform().eulerAngles().y; };
    // Presses at x 600, moves 20 pixels a frame for ten frames to 800, and lifts at 800, so the
    // release frame adds no movement of its own.
    auto drag = [&] {
        sky::Input::setPointer(true, 600, 360);
        engine.frames(1);
        for (int i = 1; i <= 10; ++i) sky::Input::setPointer(true, 600.0f + 20 * i, 360), engine.frames(1);
        sky::Input::setPointer(false, 800, 360);
        engine.frames(1);
    };
    // The reference is taken while the panel is active and then kept, so no later look-up by name
    // depends on its state.
    sky::GameObject& panel = obj("Car Selection");
    panel.setActive(false);
    float before = yaw();
    drag();
    run(0.5);
    EXPECT_NEAR(yaw(), before, 1e-3f) << "closed panel: no spin";
    panel.setActive(true);
    drag();
    float a = yaw();
    run(0.25);
    float b = yaw();
    run(0.25);
    float c = yaw();
    // Two equal spans of 15 frames are compared: the first must still turn, and the second must
    // turn less than the first.
    EXPECT_GT(std::abs(b - a), 0.5f) << "it coasts after the finger lifts";
    EXPECT_LT(std::abs(c - b), std::abs(b - a)) << "slowing down";
    // The press is at 800, where the last drag ended, so it brings no movement and only the press
    // itself can end the coasting.
    sky::Input::setPointer(true, 800, 360);
    engine.frames(1);
    sky::Input::setPointer(false, 800, 360);
    engine.frames(1);
    float d = yaw();
    run(0.5);
    EXPECT_NEAR(yaw(), d, 0.05f) << "a press stops it";
}

TEST_F(CameraComponentsTest, SignsFaceTheCarAndRingsStopTurningWhenTheCarIsNear) {
    // Written out by hand because at() has no argument for a tag.
    json car = {{"name", "Car"}, {"tag", "Car"}, {"position", {0, 0, 100}}};
    load(json::array({car, at("Sign", {0, 10, 0}, json::array({{{"type", "LookAt"}}})),
                      at("Ring", {0, 0, 0}, json::array({{{"type", "LookAt_InDirection"}}})),
                      at("Stunt Ring", {0, 0, 0}, json::array({{{"type", "LookAt_InDirection"}, {"fields", {{"missionType", "Stunt"}}}}}))}));
    engine.frames(3, sky::Time::fixedDeltaTime());
    glm::vec3 f = obj("Sign").transform().forward();
    // Both vectors have length 1, so their dot product is 1 only when they point the same way. The
    // car is 10 below and 100 ahead, so the sign has to tilt as well as turn.
    EXPECT_NEAR(glm::dot(f, glm::normalize(glm::vec3(0, -10, 100))), 1.0f, 1e-3f) << "the sign looks at the car";
    // The plain ring stops somewhere between 30 and 10 units, and the stunt ring between 10 and
    // 1.5. The car only comes nearer, so turning back on is not covered.
    struct Case { float distance; bool ringOn, stuntOn; } cases[] = {{30, true, true}, {10, false, true}, {1.5f, false, false}};
    for (const auto& c : cases) {
        obj("Car").transform().setPosition({c.distance, 0, 0});
        engine.frames(2, sky::Time::fixedDeltaTime());
        EXPECT_EQ(obj("Ring").getComponent<LookAt_InDirection>()->enabled(), c.ringOn) << c.distance;
        EXPECT_EQ(obj("Stunt Ring").getComponent<LookAt_InDirection>()->enabled(), c.stuntOn) << c.distance;
    }
    // The stunt ring is disabled by now but keeps its last direction, towards the car on the x
    // axis.
    EXPECT_NEAR(glm::dot(obj("Stunt Ring").transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-3f);
}

}  // namespace
