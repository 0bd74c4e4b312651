// The busiest Survival level (Level 45: hammers, fans, barriers, pads, crumbling rails and
// rolling balls): its load headless (load_ms, median; the career bound is 20 ms), and one
// physics step of the level while the autopilot drives it (engine_us, median) beside the
// same bodies and shapes stepped in plain Bullet (bullet_us: the level's colliders copied,
// its moving parts turned each step, the car on a btRaycastVehicle). The target: ratio,
// engine over plain Bullet, within 1.5.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/app/GameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/KeyValueStore.h"
#include "game/autopilot/AutopilotSystem.h"

using namespace stunts;

namespace {
using bench::median;
using Clock = std::chrono::steady_clock;
// Build indices run two ahead of level numbers here: the levels benchmark uses 3 for Level 1, so
// Level 45 is 45 + 2 = 47.
constexpr int kBusiestSurvival = 47;  // build index of Level 45
// Seconds per physics step, 50 steps a second. The engine and the plain copy must both use it, or
// the ratio compares different work.
constexpr float kStep = 0.02f;

// The autopilot is switched off before the world goes, so the next benchmark starts clean.
struct Level : bench::BenchWorld {
    ~Level() { AutopilotSystem::setEnabled(false); }
};

// load_ms covers loadSceneNow alone: the clock is read before the frame that follows, so that
// frame counts in the library's own time but not in the samples.
void BM_LoadBusiestSurvivalLevel(benchmark::State& state) {
    Level level;
    std::vector<double> loads;
    for (auto _ : state) {
        auto t0 = Clock::now();
        bool ok = sky::SceneManager::loadSceneNow(kBusiestSurvival);
        loads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        level.loop->frame(1.0f / 60.0f);
        if (!ok) {
            state.SkipWithError("the level did not load");
            break;
        }
    }
    state.counters["load_ms"] = median(loads);
}
BENCHMARK(BM_LoadBusiestSurvivalLevel)->Iterations(15)->Unit(benchmark::kMillisecond);

// The engine's Bullet world of the level, copied body by body into a plain one.
struct PlainCopy {
    // Declaration order matters from here down. The world keeps pointers to the four members above
    // it, and the objects and vehicle declared after it are destroyed before it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Owns the copied bodies but not their shapes, which are borrowed from the source world.
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Plain pointers into objects, for the bodies that step() turns by hand.
    std::vector<btRigidBody*> kinematic;
    btDefaultVehicleRaycaster raycaster{&world};
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;

    // Copies collision objects with their present transforms, but no velocities, so dynamic bodies
    // start at rest. The source world must outlive this copy because the shapes are shared. A null
    // car matches nothing and leaves the copy without a vehicle.
    explicit PlainCopy(btDiscreteDynamicsWorld& from, const btCollisionObject* car) {
        world.setGravity(from.getGravity());
        for (int i = 0; i < from.getNumCollisionObjects(); ++i) {
            const btCollisionObject* o = from.getCollisionObjectArray()[i];
            const btRigidBody* rb = btRigidBody::upcast(o);
            btCollisionShape* shape = const_cast<btCollisionShape*>(o->getCollisionShape());
            if (rb) {
                // Bullet stores the inverse mass, and 0 there means immovable. An inverse of 0.001
                // gives back 1000, while 0 stays 0 instead of being divided by.
                float mass = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
                btVector3 inertia(0, 0, 0);
                if (mass > 0) shape->calculateLocalInertia(mass, inertia);
                btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
                // With no motion state passed, this is the body's starting place; left alone it
                // would be the origin.
                ci.m_startWorldTransform = o->getWorldTransform();
                auto body = std::make_unique<btRigidBody>(ci);
                // The flags have to be set before addRigidBody, which reads them to choose the
                // collision group and to tell static bodies from moving ones.
                body->setCollisionFlags(o->getCollisionFlags());
                if (rb->isKinematicObject()) {
                    body->setActivationState(DISABLE_DEACTIVATION);
                    kinematic.push_back(body.get());
                }
                world.addRigidBody(body.get());
                // The match is by address in the source world. This must come before the move
                // below empties body; the object itself stays where it is, so the world and the
                // vehicle keep valid pointers.
                if (o == car) addVehicle(*body);
                objects.push_back(std::move(body));
            } else {
                // Objects that are not rigid bodies keep their flags too, so one marked as having
                // no contact response stays that way in the copy.
                auto copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(shape);
                copy->setWorldTransform(o->getWorldTransform());
                copy->setCollisionFlags(o->getCollisionFlags());
                world.addCollisionObject(copy.get());
                objects.push_back(std::move(copy));
            }
        }
    }
    // The vehicle and the objects are detached while still alive, since the members' own
    // destruction would free them while the world still pointed at them.
    ~PlainCopy() {
        if (vehicle) world.removeVehicle(vehicle.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void addVehicle(btRigidBody& chassis) {
        // Engine force does not wake a sleeping body, so the chassis is kept from ever falling
        // asleep.
        chassis.setActivationState(DISABLE_DEACTIVATION);
        tuning.m_suspensionStiffness = 33;
        tuning.m_suspensionDamping = 3.3f;
        tuning.m_suspensionCompression = 2.4f;
        tuning.m_frictionSlip = 1.4f;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, &raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        world.addVehicle(vehicle.get());
        for (int i = 0; i < 4; ++i) {
            // Bit 0 of i picks the side and i < 2 the front axle: wheel 0 is at x -0.85, z 1.3 and
            // wheel 3 at x 0.85, z -1.35.
            btVector3 at(i % 2 ? 0.85f : -0.85f, 0.2f, i < 2 ? 1.3f : -1.35f);
            vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.36f, tuning, i < 2);
        }
    }
    void step() {
        // The hammers, fans and spinners turn about 100 degrees a second.
        const btQuaternion turn(btVector3(1, 0, 0), btRadians(2.0f));
        // Each kinematic body turns about its own x axis, as the turn is multiplied on the right,
        // and its position stays put. Two degrees every 0.02 s make the 100 a second.
        for (btRigidBody* k : kinematic) {
            btTransform t = k->getWorldTransform();
            t.setRotation(t.getRotation() * turn);
            k->setWorldTransform(t);
        }
        // Each wheel pushes with 3000 until the car reaches 60 km/h, about 16.7 m/s, then with
        // nothing until it slows again.
        if (vehicle)
            for (int i = 0; i < 4; ++i) vehicle->applyEngineForce(vehicle->getCurrentSpeedKmHour() < 60 ? 3000.0f : 0.0f, i);
        // Zero substeps makes Bullet advance once by exactly kStep, with no accumulator or
        // interpolation.
        world.stepSimulation(kStep, 0);
    }
};

void BM_BusiestSurvivalPhysicsStep(benchmark::State& state) {
    Level level;
    AutopilotSystem::setEnabled(true);
    sky::SceneManager::loadSceneNow(kBusiestSurvival);
    auto* physics = level.loop->system<sky::PhysicsSystem>();
    // 600 frames at 1/60 s are 10 simulated seconds, none of them timed.
    for (int f = 0; f < 600; ++f) level.loop->frame(1.0f / 60.0f);  // the car under way, a few balls out
    std::vector<double> engine, plain;
    for (auto _ : state) {
        sky::World::runUpdates();  // the hazards turn
        sky::Time::beginFixedStep();
        sky::World::runFixedUpdates();
        // The clock encloses physicsStep alone; the updates and fixed updates before it, with
        // their scripts, stay out of engine_us.
        auto t0 = Clock::now();
        physics->physicsStep(kStep);
        engine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        sky::Time::endFixedStep();
    }
    // Stays null if the car, its Rigidbody or its body proxy is missing, and the plain world then
    // runs without a vehicle.
    const btCollisionObject* car = nullptr;
    if (sky::GameObject* c = sky::GameObject::findWithTag("Car"))
        if (auto* rb = c->getComponent<sky::Rigidbody>())
            if (sky::BodyProxy* p = sky::PhysicsWorld::get().bodyProxy(*rb)) car = p->body.get();
    {
        // Built after the timed loop, so it starts from the positions the level ended in, and
        // destroyed at the end of this block while the level still holds the shapes.
        PlainCopy copy(sky::PhysicsWorld::get().dynamics(), car);
        // Two simulated seconds untimed, letting the contacts and suspension of the new world
        // settle before sampling.
        for (int i = 0; i < 100; ++i) copy.step();
        for (size_t i = 0; i < engine.size(); ++i) {
            auto t0 = Clock::now();
            copy.step();
            plain.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        state.counters["bodies"] = (double)copy.objects.size();
    }
    state.counters["engine_us"] = median(engine);
    state.counters["bullet_us"] = median(plain);
    // The floor keeps an empty or zero plain median from dividing by zero. As an example, 300 us
    // over 200 us gives 1.5, just at the target.
    state.counters["ratio"] = median(engine) / std::max(1e-9, median(plain));
}
BENCHMARK(BM_BusiestSurvivalPhysicsStep)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
