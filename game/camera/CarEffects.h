#pragma once
// The player's car's particles: tyre smoke from wheels that slide (drifts, the handbrake),
// sparks where the body scrapes along something, dust on a hard landing, and the boost
// flame at the exhaust (its colour set by the motor). Few, small particles: they are
// drawn by the software rasteriser too.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class ParticleSystem;
class VehicleRoot;
}  // namespace sky

namespace stunts {

class CarEffects : public sky::Component {
    SKY_TYPE(CarEffects, sky::Component)

public:
    float smokeSlip = 3.5f;       // m/s a tyre slides across or along the ground before it smokes
    float smokePerSecond = 28;    // a wheel's puffs a second at twice that slip
    float scrapeSpeed = 3;        // m/s the body must move while touching for sparks
    float hardLanding = 6;        // m/s falling onto the wheels that raises dust

    void start() override;
    void lateUpdate() override;
    void onCollisionEnter(const sky::Collision& c) override;

    int smokeParticles() const;
    int sparkParticles() const;
    int dustParticles() const;
    sky::ParticleSystem* boostFlame() const;

private:
    sky::ParticleSystem* makeEmitter(const char* name);
    void smoke(float dt, const glm::mat4& drawnFromSimulated);
    void sparks(float dt, const glm::mat4& drawnFromSimulated);
    void dust(const glm::mat4& drawnFromSimulated);

    sky::Ref<sky::VehicleRoot> car_;
    std::vector<sky::Ref<sky::ParticleSystem>> smoke_;  // one per wheel
    std::vector<float> smokeOwed_;
    sky::Ref<sky::ParticleSystem> sparks_, dust_, flame_;
    glm::vec3 scrapePoint_{0.0f};  // car-local, the last place the body touched
    float sparkOwed_ = 0;
    float fallSpeed_ = 0;          // downward speed while all wheels are off the ground
    bool airborne_ = false;
};

}  // namespace stunts
