/*
 * Runs particle effects on the CPU. Each update passes the frame time to simulate, which first
 * ages and moves the live particles, then advances the emission clock and spawns new ones through
 * emit and spawnOne. Stopping halts only the clock, so live particles keep moving until they
 * expire. Enabled systems sit in a shared list that all() exposes.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistry.h"

SKY_ENUM(sky::ParticleShape, "Cone", "Sphere", "Point")
SKY_ENUM(sky::ParticleSpace, "Local", "World")

namespace sky {
namespace {
LiveList<ParticleSystem>& systems() {
    static LiveList<ParticleSystem> l;
    return l;
}
// Each system draws from its own generator so effects never disturb the game's random
// sequence; seeds follow creation order, so seeded runs repeat.
uint32_t gNextSeed = 12345;

// Maps the generator's full range onto 0 to 1, both ends included.
float uniform(std::minstd_rand& r) { return (float)(r() - r.min()) / (float)(r.max() - r.min()); }
}  // namespace

SKY_REGISTER(ParticleSystem) {
    t.field("duration", &ParticleSystem::duration);
    t.field("looping", &ParticleSystem::looping);
    t.field("playOnAwake", &ParticleSystem::playOnAwake);
    t.field("startDelay", &ParticleSystem::startDelay);
    t.field("startLifetime", &ParticleSystem::startLifetime);
    t.field("startSpeed", &ParticleSystem::startSpeed);
    t.field("startSize", &ParticleSystem::startSize);
    t.field("startColor", &ParticleSystem::startColor);
    t.field("gravityModifier", &ParticleSystem::gravityModifier);
    t.field("emissionRate", &ParticleSystem::emissionRate);
    t.field("burstCount", &ParticleSystem::burstCount);
    t.field("maxParticles", &ParticleSystem::maxParticles);
    t.field("shape", &ParticleSystem::shape);
    t.field("shapeAngle", &ParticleSystem::shapeAngle);
    t.field("shapeRadius", &ParticleSystem::shapeRadius);
    t.field("simulationSpace", &ParticleSystem::simulationSpace);
    t.field("endSizeFactor", &ParticleSystem::endSizeFactor);
    t.field("fadeOut", &ParticleSystem::fadeOut);
    t.field("material", &ParticleSystem::material);
    t.method("Play", &ParticleSystem::Play);
    // Uses the default argument of stop, so particles already flying finish their lives.
    t.method("Stop", &ParticleSystem::Stop);
    t.method("Clear", &ParticleSystem::Clear);
}

const std::vector<ParticleSystem*>& ParticleSystem::all() { return systems().items(); }

void ParticleSystem::awake() {
    rng_.seed(gNextSeed++);
    if (playOnAwake) play();
}
void ParticleSystem::onEnable() { systems().add(this); }
void ParticleSystem::onDisable() { systems().remove(this); }
void ParticleSystem::update() { simulate(Time::deltaTime()); }

void ParticleSystem::play() {
    // Calling play on a running system changes nothing; after a stop it starts over, delay
    // included.
    if (playing_) return;
    playing_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    // No real cycle is -1, so the first active step counts as a new cycle and fires its burst.
    cycle_ = -1;
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) clear();
}

void ParticleSystem::clear() { particles_.clear(); }

bool ParticleSystem::isEmitting() const {
    if (!playing_ || time_ < startDelay) return false;
    return looping || time_ - startDelay < duration;
}

glm::mat4 ParticleSystem::simulationToWorld() const {
    // World-space particles were already placed in the world by spawnOne, so they need no further
    // transform.
    return simulationSpace == ParticleSpace::Local ? transform().renderMatrix() : glm::mat4(1.0f);
}

void ParticleSystem::spawnOne() {
    // At the cap a spawn is dropped, not postponed. A negative maxParticles counts as zero.
    if ((int)particles_.size() >= std::max(0, maxParticles)) return;
    Particle p;
    glm::vec3 dir(0, 0, 1), pos(0.0f);
    switch (shape) {
        case ParticleShape::Cone: {
            // The tangent below grows without bound towards 90 degrees, hence the limit of 89.
            float a = glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f));
            float phi = uniform(rng_) * glm::two_pi<float>();
            // The square root spreads points evenly over the disc; a plain random radius would
            // crowd the centre.
            float r = std::sqrt(uniform(rng_));
            glm::vec2 disc(std::cos(phi) * r, std::sin(phi) * r);
            pos = glm::vec3(disc * shapeRadius, 0);
            // The lean grows with distance from the axis: the centre flies straight along +Z, the
            // rim at the full cone angle.
            dir = glm::normalize(glm::vec3(disc * std::tan(a), 1.0f) + glm::vec3(0));
            break;
        }
        case ParticleShape::Sphere: {
            // A uniform z with a uniform angle gives directions spread evenly over the sphere,
            // without bunching at the poles.
            float z = uniform(rng_) * 2 - 1, phi = uniform(rng_) * glm::two_pi<float>();
            float s = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {s * std::cos(phi), s * std::sin(phi), z};
            // The cube root fills the volume evenly, as the square root does for the disc.
            pos = dir * shapeRadius * std::cbrt(uniform(rng_));
            break;
        }
        case ParticleShape::Point: break;
    }
    p.velocity = dir * startSpeed;
    p.position = pos;
    if (simulationSpace == ParticleSpace::World) {
        glm::mat4 m = transform().localToWorldMatrix();
        p.position = glm::vec3(m * glm::vec4(pos, 1.0f));
        p.velocity = glm::mat3(m) * p.velocity;
        // Measures how much the matrix stretches this direction. With a uniform scale of 2 and
        // speed 5, the transformed velocity is 10 long, and dividing by 2 restores 5.
        float len = glm::length(glm::mat3(m) * dir);
        if (len > 0) p.velocity /= len;  // scale moves the start point, not the speed
    }
    p.color = startColor;
    p.size = startSize;
    // Keeps the lifetime above zero, because buildParticleQuads divides by it.
    p.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawnOne();
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what is alive.
    glm::vec3 gravity(0, -9.81f * gravityModifier, 0);
    // Turns world gravity into local axes, so particles still fall downwards in the world when the
    // system is rotated.
    if (simulationSpace == ParticleSpace::Local && gravityModifier != 0)
        gravity = glm::inverse(glm::mat3(transform().localToWorldMatrix())) * gravity;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Fills the gap with the last particle and leaves i unchanged, so the moved one is
            // still handled in this pass. The order of particles is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_) return;
    float before = time_;
    time_ += dt;
    float active = time_ - startDelay;
    if (active < 0) return;
    // Tests the time before this step, so a step that crosses the end still emits its share.
    if (!looping && before - startDelay >= duration) {
        playing_ = false;
        return;
    }
    float cycleLength = std::max(duration, 1e-3f);
    // With a duration of 2, an active time of 5 falls in cycle 2.
    int cycle = (int)std::floor(active / cycleLength);
    if (!looping) cycle = 0;
    if (cycle != cycle_) {
        cycle_ = cycle;
        emit(burstCount);
    }
    // Emission for the part of this frame that falls inside the emitting time.
    float from = std::max(before - startDelay, 0.0f);
    // With duration 5, a step from 4.9 to 5.1 emits for 0.1 seconds only.
    float to = looping ? active : std::min(active, duration);
    if (to > from) {
        // At 10 particles per second and 60 frames per second each frame adds about 0.167, so
        // roughly every sixth frame spawns one. Without the carry, truncation would spawn none.
        emitCarry_ += (to - from) * std::max(emissionRate, 0.0f);
        int n = (int)emitCarry_;
        emitCarry_ -= (float)n;
        emit(n);
    }
    if (!looping && active >= duration) playing_ = false;
}

}  // namespace sky
