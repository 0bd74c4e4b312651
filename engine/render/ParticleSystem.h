#pragma once
// Sparks, smoke and boost flames: particles emitted from a cone (or sphere, or point),
// flying at a start speed under a share of gravity, drawn as camera-facing quads. It
// simulates on scaled game time in update(), headless too.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace sky {

class Material;

enum class ParticleShape { Cone, Sphere, Point };
enum class ParticleSpace { Local, World };

struct Particle {
    glm::vec3 position{0.0f};  // in the system's simulation space
    glm::vec3 velocity{0.0f};
    Color color = Color::white();
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public Component {
    SKY_TYPE(ParticleSystem, Component)
public:
    float duration = 5.0f;          // one cycle of emission, seconds
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;   // share of (0, -9.81, 0)
    float emissionRate = 10.0f;     // particles per second
    int burstCount = 0;             // emitted at once at the start of each cycle
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;       // cone half-angle, degrees, around +Z
    float shapeRadius = 1.0f;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    float endSizeFactor = 1.0f;     // size at the end of life relative to the start
    bool fadeOut = true;            // alpha falls to 0 over the lifetime
    std::shared_ptr<Material> material;  // null: a soft round dot, alpha blended

    void play();
    void stop(bool clearParticles = false);  // emission stops; live particles finish unless cleared
    void clear();
    void emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return (int)particles_.size(); }
    float time() const { return time_; }
    // The longest a non-looping system stays alive: duration plus the last particles' lifetime.
    float totalDuration() const { return startDelay + duration + startLifetime; }

    // Advances by dt seconds (update() calls it with the scaled frame time).
    void simulate(float dt);
    const std::vector<Particle>& particles() const { return particles_; }
    // Where particle positions live: identity for world space, the transform for local.
    glm::mat4 simulationToWorld() const;

    static const std::vector<ParticleSystem*>& all();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Methods callable by name.
    void Play() { play(); }
    void Stop() { stop(); }
    void Clear() { clear(); }

private:
    void spawnOne();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0.0f;        // since play, including the delay
    float emitCarry_ = 0.0f;   // fractional particles owed
    int cycle_ = -1;           // last cycle whose burst was emitted
    std::minstd_rand rng_;
};

}  // namespace sky
