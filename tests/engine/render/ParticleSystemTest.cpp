/*
 * Drives a particle system through a headless engine and checks how many particles live, where
 * they are and how they become camera-facing quads. The tests set fields on a system built by
 * makeSystem, then advance it either through whole engine frames or directly with emit and
 * simulate, which gives exact control over count and time. Frames are a sixtieth of a second, so
 * frame counts below translate straight into seconds. The last test builds the component from
 * scene data instead.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleQuads.h"
#include "engine/render/ParticleSystem.h"
#include "support/TestSupport.h"

namespace {
// The object is switched off before the component is added and switched on afterwards, so
// playOnAwake already holds the requested value when activation happens. Setting it on an active
// object could come too late to decide whether the system starts.
sky::ParticleSystem* makeSystem(bool playOnAwake = true) {
    sky::GameObject* g = sky::createGameObject("Fx");
    g->setActive(false);
    auto* ps = g->addComponent<sky::ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    g->setActive(true);
    return ps;
}
}  // namespace

TEST(ParticleSystem, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
    skytest::EngineFixture engine;
    auto* ps = makeSystem();
    ps->emissionRate = 10;
    ps->startLifetime = 0.55f;
    engine.frames(30);  // 0.5 s
    // 10 per second for 0.5 s gives 5; the tolerance of 1 covers a particle that falls just on
    // either side of a frame boundary.
    EXPECT_NEAR(ps->particleCount(), 5, 1);
    engine.frames(60);  // 1.5 s: only the last 0.55 s of particles are alive
    EXPECT_NEAR(ps->particleCount(), 5, 1);
    EXPECT_TRUE(ps->isPlaying());
    for (const auto& p : ps->particles()) EXPECT_LT(p.age, 0.55f);
}

TEST(ParticleSystem, OneShotBurstRunsItsDurationThenDies) {
    skytest::EngineFixture engine;
    auto* ps = makeSystem();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->emissionRate = 0;
    ps->burstCount = 20;
    ps->startLifetime = 1.0f;
    engine.frames(1);
    EXPECT_EQ(ps->particleCount(), 20);
    // 46 frames have now run, about 0.77 s: past the 0.5 s duration but short of the 1 s lifetime,
    // so playing and alive must differ here.
    engine.frames(45);  // 0.75 s: emission over, particles alive
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive());
    EXPECT_EQ(ps->particleCount(), 20);
    engine.frames(30);
    EXPECT_FALSE(ps->isAlive());
    // The total is duration plus lifetime, 0.5 + 1.0, because a particle born at the very end of
    // emission still lives out its full second.
    EXPECT_FLOAT_EQ(ps->totalDuration(), 1.5f);
}

TEST(ParticleSystem, PlayStopClearAndTheCap) {
    skytest::EngineFixture engine;
    auto* ps = makeSystem(false);
    ps->emissionRate = 1000;
    ps->maxParticles = 50;
    engine.frames(10);
    EXPECT_EQ(ps->particleCount(), 0);  // not playing
    ps->play();
    engine.frames(10);
    // Ten frames at 1000 per second would give about 167 particles, so exactly 50 shows the cap at
    // work.
    EXPECT_EQ(ps->particleCount(), 50);
    ps->stop();
    engine.frames(1);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);  // what flies keeps flying
    ps->stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->callMethod("Play"));
    EXPECT_TRUE(ps->isPlaying());
}

TEST(ParticleSystem, StartValuesGravityAndWorldSpace) {
    skytest::EngineFixture engine;
    auto* ps = makeSystem(false);
    ps->shape = sky::ParticleShape::Point;
    ps->startSpeed = 2;
    ps->startColor = {1, 0.5f, 0, 1};
    ps->gravityModifier = 1;
    ps->simulationSpace = sky::ParticleSpace::World;
    ps->transform().setPosition({5, 0, 0});
    ps->transform().setEulerAngles({0, 90, 0});  // emits along world +X
    ps->emit(1);
    ASSERT_EQ(ps->particleCount(), 1);
    const sky::Particle& p = ps->particles()[0];
    EXPECT_EQ(p.color, (sky::Color{1, 0.5f, 0, 1}));
    EXPECT_NEAR(p.position.x, 5.0f, 1e-5f);
    EXPECT_NEAR(p.velocity.x, 2.0f, 1e-5f);
    ps->simulate(0.5f);
    // Velocity after half a second is gravity times modifier times time: -9.81 * 1 * 0.5 = -4.905.
    // The start velocity has no y part to add.
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f * 0.5f, 1e-4f);
    // World-space particles stay where they are when the emitter moves on.
    ps->transform().setPosition({100, 0, 0});
    std::vector<sky::ParticleVertex> quads;
    buildParticleQuads(*ps, {0, 0, -10}, {1, 0, 0}, {0, 1, 0}, quads);
    ASSERT_EQ(quads.size(), 6u);
    glm::vec3 centre(0.0f);
    for (const auto& v : quads) centre += v.position;
    centre /= 6.0f;
    // The particle left x = 5 at speed 2 for 0.5 s, so its quad centres near 6. Had it followed
    // the emitter to 100, the centre would be far beyond 10.
    EXPECT_LT(centre.x, 10.0f);
}

TEST(ParticleSystem, QuadsFaceTheCameraFarOnesFirst) {
    skytest::EngineFixture engine;
    auto* ps = makeSystem(false);
    ps->shape = sky::ParticleShape::Point;
    ps->startSpeed = 0;
    ps->startSize = 2;
    ps->emit(2);
    ps->simulate(0.01f);
    // Put one particle further away by hand through a second emit along +Z.
    ps->startSpeed = 100;
    ps->emit(1);
    ps->simulate(0.1f);
    std::vector<sky::ParticleVertex> quads;
    buildParticleQuads(*ps, {0, 0, -10}, {1, 0, 0}, {0, 1, 0}, quads);
    ASSERT_EQ(quads.size(), 18u);
    EXPECT_GT(quads[0].position.z, quads[6].position.z);  // the far one first
    // Camera-facing: all corners of one quad share the depth; it is startSize across.
    EXPECT_FLOAT_EQ(quads[6].position.z, quads[7].position.z);
    // Six vertices make one quad, so index 6 opens the second one, and vertices 6 and 7 are the
    // two ends of one horizontal edge.
    EXPECT_NEAR(quads[7].position.x - quads[6].position.x, 2.0f, 1e-4f);
}

TEST(ParticleSystem, SceneFieldsLoad) {
    skytest::EngineFixture engine;
    engine.writeScene(0, "S", {{"objects", {{{"name", "Boost"}, {"components", {{{"type", "ParticleSystem"},
        {"fields", {{"startColor", "#00ff00"}, {"shape", "Sphere"}, {"simulationSpace", "World"}, {"playOnAwake", false}}}}}}}}}});
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(0));
    auto* ps = sky::GameObject::find("Boost")->getComponent<sky::ParticleSystem>();
    EXPECT_EQ(ps->shape, sky::ParticleShape::Sphere);
    EXPECT_EQ(ps->simulationSpace, sky::ParticleSpace::World);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->startColor.g, 1.0f);
}
