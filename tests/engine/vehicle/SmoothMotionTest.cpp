// Drawing between physics steps: at a display rate other than the 50 Hz of the simulation
// the car is drawn advancing evenly, while gameplay keeps reading the simulated pose.
#include <gtest/gtest.h>

#include <algorithm>

#include "CarFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleRoot.h"

using namespace sky;
using namespace skytest;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

glm::vec3 drawnAt(const MeshRenderer& r) { return glm::vec3(r.worldMatrix()[3]); }

class SmoothMotion : public ::testing::Test {
protected:
    CarFixture f;
    void SetUp() override {
        f.ground();
        f.spawnCar();
        f.seconds(1.0f);
        f.car().setAccel(1);
        f.seconds(4.0f);  // well under way; the speed now changes little from frame to frame
    }
    // A shell on the car, drawn as the renderer draws every mesh.
    MeshRenderer& carMesh() {
        if (!shell_) {
            GameObject* g = createGameObject("Shell");
            g->transform().setParent(&f.carObject().transform(), false);
            g->transform().setLocalPosition({0, 0.6f, 0});
            shell_ = g->addComponent<MeshRenderer>();
        }
        return *shell_;
    }
    MeshRenderer* shell_ = nullptr;
};
}  // namespace

TEST_F(SmoothMotion, CarIsDrawnAdvancingEvenlyAtSixtyFramesASecond) {
    MeshRenderer& mesh = carMesh();
    f.engine.frames(1, kFrame);
    glm::vec3 drawn = drawnAt(mesh), simulated = f.carObject().transform().position();
    std::vector<float> drawnSteps, simulatedSteps;
    for (int i = 0; i < 30; ++i) {
        f.engine.frames(1, kFrame);
        glm::vec3 d = drawnAt(mesh), s = f.carObject().transform().position();
        drawnSteps.push_back(glm::length(d - drawn));
        simulatedSteps.push_back(glm::length(s - simulated));
        drawn = d, simulated = s;
    }
    float speed = f.car().speed();
    ASSERT_GT(speed, 10.0f);
    for (size_t i = 0; i < drawnSteps.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_NEAR(drawnSteps[i], speed * kFrame, 0.1f * speed * kFrame);
    }
    // The simulation itself moves 50 times a second: some frames see no step at all.
    EXPECT_EQ(*std::min_element(simulatedSteps.begin(), simulatedSteps.end()), 0.0f);
}

TEST_F(SmoothMotion, ChaseCameraFollowsTheDrawnCar) {
    GameObject* camObject = createGameObject("Main Camera");
    camObject->addComponent<Camera>();
    auto* chase = camObject->addComponent<ChaseCamera>();
    chase->vehicle = &f.car();
    f.engine.frames(30, kFrame);  // the follow settles in behind
    MeshRenderer& mesh = carMesh();
    std::vector<float> gaps;
    for (int i = 0; i < 30; ++i) {
        f.engine.frames(1, kFrame);
        gaps.push_back(glm::length(drawnAt(mesh) - camObject->transform().position()));
    }
    // Chasing the drawn car, the gap changes smoothly; chasing the stepped one it would
    // saw up and down with the steps.
    for (size_t i = 2; i < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i] - gaps[i - 1], gaps[i - 1] - gaps[i - 2], 0.02f) << "frame " << i;
}

TEST_F(SmoothMotion, PlacedByCodeTheCarIsDrawnWhereItWasPut) {
    MeshRenderer& mesh = carMesh();
    f.engine.frames(1, kFrame);
    glm::vec3 offset = drawnAt(mesh) - f.carObject().transform().renderPosition();
    glm::vec3 target{40, 5, 40};
    f.carObject().transform().setPosition(target);
    // No sweep across the map from the old place: drawn at once where it was put.
    EXPECT_NEAR(glm::length(f.carObject().transform().renderPosition() - target), 0.0f, 1e-4f);
    f.engine.frames(1, kFrame);
    EXPECT_LT(glm::length(f.carObject().transform().renderPosition() - f.carObject().transform().position()), 0.5f);
    EXPECT_LT(glm::length(drawnAt(mesh) - offset - target), 1.0f);
}
