// One physics step of a driving world: a car going round on flat ground among 300 static
// boxes while 10 boxes keep falling nearby. The engine's world (components, transforms,
// contact callbacks, our raycast wheels) runs beside the same world in plain Bullet (a
// btRaycastVehicle), and each reports the median step time (median_us). The target: the
// engine within 1.5 times plain Bullet with its default settings (argument 0).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/GameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleRoot.h"

namespace {
constexpr float kStep = 0.02f;
// At 0.02 s a step this is a lift every 2 simulated seconds.
constexpr int kRelift = 100;      // steps between lifting the falling boxes back up
constexpr float kCruise = 12.0f;  // m/s

// size holds full edge lengths, as the engine's collider takes them; the Bullet side halves it.
struct Box {
    glm::vec3 center, size;
};

// The same layout for both worlds: a grid of boxes round an open middle where the car circles.
std::vector<Box> staticBoxes() {
    std::vector<Box> out;
    // The loop counts boxes kept, not cells tried, because cells in the middle are skipped. Cells
    // run 24 to a row, 8 m apart: i = 25 is column 1, row 1, so x and z are both -87 and the
    // height is 2 + 25 % 3 = 3. The 300th box falls in row 16, at z = 33.
    for (int i = 0; out.size() < 300; ++i) {
        float x = -95.0f + (i % 24) * 8.0f, z = -95.0f + (i / 24) * 8.0f;
        if (std::abs(x) < 40 && std::abs(z) < 40) continue;
        out.push_back({{x, 1.0f, z}, {2.0f, 2.0f + (i % 3), 2.0f}});
    }
    return out;
}
// Two rows of five, each box 1.5 m higher than the one before, so they land one after another. Box
// 7 starts at x = -6 + 2 * 3 = 0, y = 8 + 10.5 = 18.5, z = -3 + 6 = 3.
glm::vec3 fallingStart(int i) { return {-6.0f + (i % 5) * 3.0f, 8.0f + i * 1.5f, -3.0f + (i / 5) * 6.0f}; }

// Sorts its own copy, so the caller's samples keep their order. An even count yields the upper of
// the two middle values: index 1500 of 3000. No samples give 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_PhysicsStepEngine(benchmark::State& state) {
    sky::Log::setEcho(false);
    sky::Time::reset();
    auto loop = std::make_unique<sky::GameLoop>(sky::LoopOptions{});
    auto* physics = loop->system<sky::PhysicsSystem>();
    sky::createGameObject("Ground")->addComponent<sky::BoxCollider>()->setSize({400, 1, 400});
    // The slab is 1 m thick, so a centre at -0.5 puts its top at y = 0. PlainWorld has the same
    // slab.
    sky::GameObject::find("Ground")->transform().setPosition({0, -0.5f, 0});
    for (const Box& b : staticBoxes()) {
        sky::GameObject* g = sky::createGameObject("Box");
        g->transform().setPosition(b.center);
        g->addComponent<sky::BoxCollider>()->setSize(b.size);
    }
    std::vector<sky::Rigidbody*> falling;
    for (int i = 0; i < 10; ++i) {
        sky::GameObject* g = sky::createGameObject("Falling");
        g->transform().setPosition(fallingStart(i));
        g->addComponent<sky::BoxCollider>();
        falling.push_back(g->addComponent<sky::Rigidbody>());
    }
    auto tpl = sky::Template::fromFile(std::string(SKYWAY_ASSETS_DIR) + "/resources/Cars/StuntCar.json", "Cars/StuntCar");
    // x = 25 is inside the open middle, where no static box has its centre within 40 m on both
    // axes. The quaternion is written w first, so this is no rotation.
    sky::GameObject* car = sky::instantiate(*tpl, {25, 0.1f, 0}, glm::quat(1, 0, 0, 0));
    auto* root = car->getComponent<sky::VehicleRoot>();
    root->setSteer(-0.6f);

    // n must rise by one per call through warm-up and measurement, since it alone decides when the
    // boxes are lifted.
    auto step = [&](int n) {
        if (n % kRelift == 0)
            for (int i = 0; i < 10; ++i) {
                // Position, rotation and both velocities are all reset; a box that kept its
                // falling speed would land harder after each lift.
                falling[i]->transform().setPosition(fallingStart(i));
                falling[i]->transform().setRotation(glm::quat(1, 0, 0, 0));
                falling[i]->setVelocity({0, 0, 0});
                falling[i]->setAngularVelocity({0, 0, 0});
            }
        // Full throttle below kCruise and none above it, which holds the car near 12 m/s.
        root->setAccel(root->forwardSpeed() < kCruise ? 1.0f : 0.0f);
        sky::Time::beginFixedStep();
        sky::World::runFixedUpdates();
        physics->physicsStep(kStep);
        sky::Time::endFixedStep();
    };
    loop->frame(kStep);  // starts everything
    int n = 0;
    // Steps 0 to 199 are 4 simulated seconds of warm-up. The first timed step, 200, lifts the
    // boxes again, but such steps are 1 in 100 and barely touch the median.
    for (; n < 200; ++n) step(n);
    std::vector<double> times;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // The whole step is timed, fixed updates and throttle included, unlike the hazards
        // benchmark, which times physicsStep alone.
        step(n++);
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["median_us"] = median(times);
    state.counters["speed_m_s"] = root->speed();
    loop.reset();
}
BENCHMARK(BM_PhysicsStepEngine)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// ---- the same world in plain Bullet ----

struct PlainWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Declared before bodies, so destroyed after them: a body never outlives the shape it points
    // to. Bullet takes ownership of neither.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btDefaultVehicleRaycaster raycaster{&world};
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
    btRigidBody* chassis = nullptr;
    std::vector<btRigidBody*> falling;

    // Mass 0 makes a static body with zero inertia. The shape's raw pointer goes into the body
    // before the unique_ptr moves into shapes, which does not change its address. The returned
    // pointer is borrowed from bodies.
    btRigidBody* add(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape.get(), inertia);
        ci.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(ci));
        shapes.push_back(std::move(shape));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    PlainWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // btBoxShape takes half extents, so this is the engine's 400 by 1 by 400 ground.
        add(std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200)), 0, btVector3(0, -0.5f, 0));
        for (const Box& b : staticBoxes())
            add(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f), 0,
                btVector3(b.center.x, b.center.y, b.center.z));
        for (int i = 0; i < 10; ++i) {
            glm::vec3 p = fallingStart(i);
            falling.push_back(add(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)), 1, btVector3(p.x, p.y, p.z)));
        }
        // The car: body and cabin boxes round a low centre of mass, four raycast wheels.
        auto compound = std::make_unique<btCompoundShape>(false, 2);
        // The compound refers to its children without owning them, so they are kept in shapes. The
        // body box spans y from -0.03 to 0.47 and the cabin from 0.47 to 0.97, one resting on the
        // other.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.95f, 0.25f, 2.1f)));
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.22f, -0.05f)), shapes.back().get());
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.8f, 0.25f, 1.1f)));
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.72f, -0.35f)), shapes.back().get());
        // At a height of 0.48 the wheels start just clear of the ground: 0.48 + 0.2 for the mount,
        // less 0.3 of suspension and 0.36 of radius, leaves 0.02 m.
        chassis = add(std::move(compound), 1100, btVector3(25, 0.48f, 0));
        chassis->setActivationState(DISABLE_DEACTIVATION);
        // The tuning must be filled in before addWheel, which copies these values into each wheel.
        tuning.m_suspensionStiffness = 33;
        tuning.m_suspensionDamping = 3.3f;
        tuning.m_suspensionCompression = 2.4f;
        tuning.m_frictionSlip = 1.4f;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, &raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        world.addVehicle(vehicle.get());
        for (int i = 0; i < 4; ++i) {
            btVector3 at(i % 2 ? 0.85f : -0.85f, 0.2f, i < 2 ? 1.3f : -1.35f);
            vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.36f, tuning, i < 2);
        }
    }
    ~PlainWorld() {
        // The vehicle and bodies leave the world before their owners free them, so it is never
        // left with dangling pointers.
        world.removeVehicle(vehicle.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    void step(int n) {
        if (n % kRelift == 0)
            for (int i = 0; i < 10; ++i) {
                glm::vec3 p = fallingStart(i);
                falling[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
                falling[i]->setLinearVelocity(btVector3(0, 0, 0));
                falling[i]->setAngularVelocity(btVector3(0, 0, 0));
                // A box that has come to rest may be asleep, and moving it does not wake it;
                // without this it could hang in the air at its start.
                falling[i]->activate(true);
            }
        // Bullet reports km/h, so the speed is divided by 3.6 before the comparison: the force
        // cuts out at 43.2 km/h, which is 12 m/s.
        float force = vehicle->getCurrentSpeedKmHour() / 3.6f < kCruise ? 3000.0f : 0.0f;
        for (int i = 0; i < 4; ++i) {
            vehicle->applyEngineForce(force, i);
            // All four wheels drive, but steering goes to wheels 0 and 1, the front pair. The
            // angle is in radians, about 17 degrees.
            if (i < 2) vehicle->setSteeringValue(-0.3f, i);
        }
        world.stepSimulation(kStep, 0);
    }
};

// Argument 1: with static boxes left out of the per-step bounding-box refresh, as the
// engine's world does, to show the cost of the engine's own layers alone.
void BM_PhysicsStepPlainBullet(benchmark::State& state) {
    PlainWorld w;
    // Argument 0 gives true, Bullet's default, which refreshes every object's box each step;
    // argument 1 gives false, which refreshes the active ones.
    w.world.setForceUpdateAllAabbs(state.range(0) == 0);
    int n = 0;
    // The same 200 warm-up steps as the engine's run, so both sample the same phase of the lifting
    // cycle.
    for (; n < 200; ++n) w.step(n);
    std::vector<double> times;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        w.step(n++);
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["median_us"] = median(times);
    // Both benchmarks report the final speed, so a car that stalled or ran away shows up beside
    // the timing.
    state.counters["speed_m_s"] = w.chassis->getLinearVelocity().length();
}
BENCHMARK(BM_PhysicsStepPlainBullet)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
