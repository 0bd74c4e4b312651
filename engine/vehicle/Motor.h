#pragma once
// The engine of a car: a torque curve over its revs, the rev meter, and the boost tank
// that stunts fill and the boost button empties. Its boost particles take the scene's
// normal or boost colour.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {

class BoostParticleColors;
class GameObject;

class Motor : public Component {
    SKY_TYPE(Motor, Component)
public:
    float maxTorque = 430;   // newton metres at the top of the curve
    float idleRpm = 900;
    float maxRpm = 7000;     // the limiter
    // Torque over revs: (revs / maxRpm, share of maxTorque), ascending in revs.
    std::vector<glm::vec2> torqueCurve{{0.0f, 0.55f}, {0.3f, 0.82f}, {0.6f, 1.0f}, {0.85f, 0.93f}, {1.0f, 0.78f}};
    float revResponse = 12;  // how fast free revs follow the throttle, per second

    float boost = 1;              // the tank; stunts add to it, boosting burns it
    float maxBoost = 1;
    float boostBurnRate = 0.25f;  // tank per second while boosting
    float boostAcceleration = 9;  // m/s^2 of extra push while boosting
    bool canBoost = true;
    std::vector<Ref<GameObject>> boostParticles;  // effects whose start colour follows boosting

    float rpm() const { return rpm_; }
    float targetPitch() const { return targetPitch_; }  // 0..1, the rev meter
    float torque() const { return torque_; }            // newton metres, last step
    bool boosting() const { return boosting_; }
    Color particleColor() const { return particleColor_; }
    float torqueAt(float rpm) const;

    // Called by the vehicle root once per fixed step. drivenRpm: the revs the wheels turn
    // the engine at through the gears; engaged: a gear is in and a driven wheel grips.
    float simulate(float dt, float throttle, float drivenRpm, bool engaged, float health);
    bool simulateBoost(float dt, bool button);

    void update() override;

private:
    void applyParticleColor();

    float rpm_ = 900;
    float targetPitch_ = 0;
    float torque_ = 0;
    bool boosting_ = false;
    Color particleColor_ = Color::white();
    bool particlesColored_ = false;
    bool coloredForBoost_ = false;
    Ref<BoostParticleColors> colors_;
    int colorSearchCountdown_ = 0;
};

}  // namespace sky
