#pragma once
// Damage from hard hits. It costs the engine torque, pulls the steering toward the side
// that was hit and takes some grip; repair undoes all of it.
#include "engine/core/Component.h"

namespace sky {

struct Collision;

class VehicleDamage : public Component {
    SKY_TYPE(VehicleDamage, Component)
public:
    float minImpactSpeed = 6;     // m/s of closing speed before a hit does harm
    float damagePerSpeed = 0.02f; // damage per m/s above that
    float maxDamage = 1;
    float torqueLoss = 0.4f;      // share of torque lost at full damage
    float steerPull = 5;          // degrees the steering pulls at full damage
    float gripLoss = 0.2f;        // share of grip lost at full damage

    float damage() const { return damage_; }
    void applyDamage(float amount, float side);  // side: +1 hit on the right, -1 on the left
    void repair();

    // What the damage does to the car now.
    float healthFactor() const;   // times the engine torque
    float steerPullAngle() const; // degrees added to the steering
    float gripFactor() const;     // times the tyre grip

    // Called by the vehicle root with each collision and its closing speed.
    void onVehicleHit(const Collision& c, float closingSpeed);

private:
    float damage_ = 0;
    float pullSide_ = 0;
};

}  // namespace sky
