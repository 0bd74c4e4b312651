// Prints how the car behaves; run by hand while tuning (filter *Probe*).
#include <gtest/gtest.h>
#include <cstdio>

#include "CarFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/GearboxTransmission.h"
#include "engine/vehicle/Motor.h"
#include "engine/vehicle/VehicleRoot.h"
#include "engine/vehicle/Wheel.h"

using namespace sky;
using namespace skytest;

// The DISABLED_ prefix keeps the probes out of normal runs, so the filter needs
// --gtest_also_run_disabled_tests beside it. They hold no expectations and only print.
TEST(TuningProbe, DISABLED_Straight) {
    CarFixture f;
    f.ground();
    f.spawnCar();
    f.seconds(1.0f);
    auto* gb = f.carObject().getComponent<GearboxTransmission>();
    std::printf("rest y=%.3f grounded=%d comp=%.2f\n", f.carObject().transform().position().y, f.car().groundedWheels(), f.car().wheels()[0]->compression());
    f.car().setAccel(1);
    for (int i = 1; i <= 60; ++i) {
        f.seconds(0.25f);
        // Prints on even quarters, one line for each half second over 15 s: i = 2 gives t = 0.5.
        if (i % 2 == 0) std::printf("t=%.1f mph=%.1f gear=%d rpm=%.0f z=%.0f pitch=%.1f\n", i * 0.25f, f.mph(), gb->currentGear(), f.motor().rpm(), f.carObject().transform().position().z, f.carObject().transform().eulerAngles().x);
    }
}

TEST(TuningProbe, DISABLED_Settle) {
    CarFixture f;
    f.ground();
    f.spawnCar();
    // No settling time beforehand, because the settling is what is watched: the first 40 steps,
    // 0.8 s, one line each.
    for (int i = 0; i < 40; ++i) {
        f.steps(1);
        auto& w = f.car().wheels();
        // Prints the contact of all four wheels but the suspension force of wheels 0 and 2 only.
        // The last column is the height of wheel 0 in its parent's space.
        std::printf("i=%d y=%.3f vy=%.2f n=%zu g=%d%d%d%d F=%.0f %.0f ext=%.3f\n", i, f.carObject().transform().position().y, f.body().velocity().y, w.size(),
                    w[0]->grounded(), w[1]->grounded(), w[2]->grounded(), w[3]->grounded(), w[0]->suspensionForce(), w[2]->suspensionForce(), w[0]->transform().localPosition().y);
    }
}

TEST(TuningProbe, DISABLED_Drop) {
    CarFixture f;
    f.ground();
    f.spawnCar();
    f.seconds(1.0f);
    f.carObject().transform().setPosition({0, 30, 0});
    for (int i = 0; i < 200; ++i) {
        f.steps(1);
        auto e = f.carObject().transform().eulerAngles();
        // Every step is printed up to 100 and every fifth after that (105, 110 and so on). The
        // skip comes after the step, so the simulation still advances evenly.
        if (i > 100 && i % 5) continue;
        std::printf("i=%d y=%.3f vy=%.2f g=%d e=%.1f %.1f %.1f crash=%d\n", i, f.carObject().transform().position().y, f.body().velocity().y, f.car().groundedWheels(), e.x, e.y, e.z, f.car().crashing());
    }
}

TEST(TuningProbe, DISABLED_Turn) {
    for (float target : {10.0f, 20.0f, 30.0f, 40.0f}) {
        // A new fixture for each speed, so that no run starts with the position or motion left by
        // the last one.
        CarFixture f;
        f.ground(2000, 2000, {0, 0, 0});
        f.spawnCar();
        f.seconds(1.0f);
        f.car().setAccel(1);
        while (f.car().speed() < target) f.steps(1);
        // The throttle drops as the steering goes to full, so the car no longer accelerates flat
        // out during the turn.
        f.car().setAccel(0.35f);
        f.car().setSteer(1);
        float h0 = f.carObject().transform().eulerAngles().y;
        for (int i = 1; i <= 15; ++i) {
            f.seconds(0.2f);
            auto e = f.carObject().transform().eulerAngles();
            // The yaw is taken from the heading at the start of the turn and kept within 0 to 360:
            // from 350 to 10 prints 20, and 10 degrees the other way prints 350.
            std::printf("v0=%.0f t=%.1f v=%.1f yaw=%.0f yawrate=%.2f latv=%.2f roll=%.1f g=%d\n", target, i * 0.2f, f.car().speed(),
                        std::fmod(e.y - h0 + 360, 360), f.car().localAngularVelocity().y, f.car().localVelocity().x, e.z, f.car().groundedWheels());
        }
    }
}

#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include "engine/core/SceneManager.h"

TEST(TuningProbe, DISABLED_Jump) {
    for (float cruise : {22.0f, 28.0f, 35.0f, 45.0f, 55.0f}) {
        CarFixture f;
        std::ifstream in(std::string(SKYWAY_ASSETS_DIR) + "/scenes/test_track.json");
        std::stringstream text;
        text << in.rdbuf();
        // The scene is loaded by hand and not through a shared fixture, because each cruise speed
        // gets its own engine within one test.
        f.engine.writeScene(0, "Test Track", nlohmann::json::parse(text.str()));
        SceneManager::loadSceneNow(0);
        GameObject* car = GameObject::findWithTag("Car");
        VehicleRoot* root = car->getComponent<VehicleRoot>();
        float maxY = 0, landZ = 0; bool flew = false, landed = false; int bounceAir = 0; float minUp = 1;
        for (int i = 0; i < 2500; ++i) {
            float v = root->forwardSpeed();
            root->setAccel(v < cruise ? 1.0f : 0.0f);
            f.steps(1);
            glm::vec3 p = car->transform().position();
            // Position alone marks the flight here, without asking whether the wheels have left
            // the ground. That is why the landing test below also needs z > 430: otherwise wheels
            // still on the ramp would count as a landing.
            if (p.z > 420 && !landed) { flew = true; maxY = std::max(maxY, p.y); }
            if (flew && !landed && root->groundedWheels() > 0 && p.z > 430) { landed = true; landZ = p.z; }
            if (landed) { minUp = std::min(minUp, car->transform().up().y); if (root->groundedWheels() == 0) ++bounceAir; }
            // Runs on for 80 m after the landing to catch late bounces, or stops after 2500 steps,
            // 50 s.
            if (landed && p.z > landZ + 80) break;
        }
        glm::vec3 p = car->transform().position();
        // A run that did not land shows landZ=0.0 and minUp=1.00, the starting values, so minUp
        // means something only beside a real landZ.
        std::printf("cruise=%.0f maxY=%.2f landZ=%.1f airStepsAfter=%d minUp=%.2f end y=%.2f z=%.0f v=%.1f\n", cruise, maxY, landZ, bounceAir, minUp, p.y, p.z, root->speed());
    }
}
