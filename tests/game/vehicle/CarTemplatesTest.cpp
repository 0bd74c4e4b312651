// Every car of the showroom, as the spawner makes it: drivable, upright, and each its own.
#include "game/career_support/CareerFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/vehicle/Motor.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/vehicle/MobileInputGet.h"
#include "game/vehicle/VehicleDebug.h"

namespace careertest {
namespace {

// Puts each car template in turn on bare ground and drives it through its vehicle root's inputs:
// full throttle, a turn, then a long brake. The checks are loose limits that every car must meet,
// and the top speeds are gathered to show that the cars differ.
constexpr int kCarCount = 6;

// A flat test ground with the car of the given index on it, driven by its vehicle root.
class CarTemplatesTest : public CareerTest {
protected:
    // Writes a small scene file and loads it in place of the last one. The returned reference
    // belongs to that scene's car, so it must not be used after the next call.
    sky::VehicleRoot& spawn(int index) {
        nlohmann::json scene = {{"objects", {
            {{"name", "Time Keeper"}, {"components", {{{"type", "TimeKeeper"}}}}},
            {{"name", "Ground"}, {"position", {0, -0.5, 400}}, {"scale", {400, 1, 1400}},
             {"components", {{{"type", "BoxCollider"}}}}},
            {{"template", "Cars/Car" + std::to_string(index)}, {"position", {0, 0.1, 0}}}}}};
        std::ofstream(data.path() / "flat.json") << scene.dump();
        sky::SceneManager::loadSceneFile(data.path() / "flat.json", "Flat", 90);
        frames(1);
        return *car()->getComponent<sky::VehicleRoot>();
    }
    bool upright() { return glm::dot(car()->transform().up(), glm::vec3(0, 1, 0)) > 0.9f; }
};

TEST_F(CarTemplatesTest, EveryCarAcceleratesTurnsAndBrakesUpright) {
    std::vector<float> topSpeeds;
    for (int i = 0; i < kCarCount; ++i) {
        SCOPED_TRACE("Cars/Car" + std::to_string(i));
        sky::VehicleRoot& vp = spawn(i);
        ASSERT_TRUE(car()->compareTag("Car"));
        EXPECT_TRUE(car()->getComponent<MobileInputGet>());
        EXPECT_TRUE(car()->getComponent<VehicleDebug>());
        EXPECT_TRUE(car()->findDescendant("CameraPivot") && car()->findDescendant("CameraPivot")->compareTag("CameraPivot"));
        run(1);
        EXPECT_EQ(vp.groundedWheels(), 4);
        EXPECT_TRUE(upright());

        vp.accelInput = 1;
        // Fifty steps make one second at the 0.02 s physics step, so this is eight seconds of full
        // throttle.
        for (int s = 0; s < 8 * 50; ++s) steps(1);
        float top = vp.speed();
        topSpeeds.push_back(top);
        EXPECT_GT(top, 22.0f);
        EXPECT_TRUE(upright());

        vp.accelInput = 0.6f;
        vp.steerInput = 1;
        for (int s = 0; s < 3 * 50; ++s) steps(1);
        EXPECT_TRUE(upright());
        EXPECT_GE(vp.groundedWheels(), 3);

        vp.steerInput = 0;
        vp.accelInput = 0;
        vp.brakeInput = 1;
        // The lowest speed is tracked on the way because the car is backing up by the end, so its
        // final speed would not show that it had stopped.
        float slowest = vp.speed();
        for (int s = 0; s < 6 * 50; ++s) {
            steps(1);
            slowest = std::min(slowest, vp.speed());
        }
        EXPECT_LT(slowest, 1.0f);
        // Held on, the brake then backs the car up.
        EXPECT_TRUE(vp.reversing());
        EXPECT_TRUE(upright());
    }
    // Sorted so that the ends are the slowest and the fastest car.
    std::sort(topSpeeds.begin(), topSpeeds.end());
    EXPECT_GT(topSpeeds.back() - topSpeeds.front(), 3.0f) << "the cars should not all drive alike";
}

}  // namespace
}  // namespace careertest
