// A following camera kept out of walls: in at once when a wall comes between, eased back
// out when it has gone, never pulled in by the followed car or by other bodies.
#include <gtest/gtest.h>

#include "CarFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CameraClearance.h"

using namespace sky;
using namespace skytest;

namespace {
constexpr float kDt = 1.0f / 60.0f;
const glm::vec3 kPivot{0, 1, 0}, kWanted{0, 3, -7};  // the camera's spot, 7.3 m back and up
}  // namespace

TEST(CameraClearance, PullsInAtOnceBeforeAWallAndEasesBackOutWhenItGoes) {
    CarFixture f;
    f.ground();
    GameObject* wall = f.box("Wall", {0, 2, -4}, {10, 4, 0.5f});
    CameraClearance c;
    glm::vec3 at = c.place(kPivot, kWanted, nullptr, kDt, 0.35f, 1.2f, 2.5f);
    EXPECT_LT(c.reach(), 4.0f);
    EXPECT_GT(at.z, -4.0f + 0.25f) << "in front of the wall, not in it";
    destroyImmediate(*wall);
    float full = glm::length(kWanted - kPivot);
    c.place(kPivot, kWanted, nullptr, kDt, 0.35f, 1.2f, 2.5f);
    EXPECT_LT(c.reach(), full - 1.0f) << "eases out, no jump";
    for (int i = 0; i < 180; ++i) c.place(kPivot, kWanted, nullptr, kDt, 0.35f, 1.2f, 2.5f);
    EXPECT_NEAR(c.reach(), full, 0.01f);
}

TEST(CameraClearance, NeverComesCloserThanItsLeastDistance) {
    CarFixture f;
    f.ground();
    f.box("Close Wall", {0, 1.5f, -0.6f}, {10, 3, 0.2f});
    CameraClearance c;
    c.place(kPivot, kWanted, nullptr, kDt, 0.35f, 1.2f, 2.5f);
    EXPECT_NEAR(c.reach(), 1.2f, 1e-4f);
}

TEST(CameraClearance, TheFollowedCarAndOtherBodiesNeverPullItIn) {
    CarFixture g;
    g.ground();
    GameObject* car = g.spawnCar({0, 0.1f, 0});
    GameObject* crate = g.box("Crate", {0, 2, -4}, {2, 2, 2});
    crate->addComponent<Rigidbody>();
    g.steps(1);
    CameraClearance d;
    d.place(car->transform().position() + glm::vec3(0, 1, 0), car->transform().position() + kWanted, &g.body(), kDt, 0.35f,
            1.2f, 2.5f);
    EXPECT_NEAR(d.reach(), glm::length(kWanted - glm::vec3(0, 1, 0)), 0.01f) << "the car and a crate on a body pass by";
}
