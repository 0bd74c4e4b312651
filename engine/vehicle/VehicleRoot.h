#pragma once
// The root of a car: takes the driver's inputs (from the touch controls, the AI or a
// keyboard reader), runs the drive train, wheels and aids once per fixed step, and
// reports what the game reads back (speed, grounded wheels, local motion, crashes).
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {

class DriveAssist;
class FlipControl;
class Motor;
class Rigidbody;
class SteeringPresets;
class Transmission;
class VehicleDamage;
class Wheel;
struct Collision;

class VehicleRoot : public Component {
    SKY_TYPE(VehicleRoot, Component)
public:
    // Inputs. Written by whatever drives the car; clamped when used, so a direct write of
    // an out-of-range value is safe.
    float accelInput = 0;      // -1..1; below 0 drives backwards once stopped
    float brakeInput = 0;      // 0..1
    float steerInput = 0;      // -1..1, negative to the left
    float ebrakeInput = 0;     // 0..1, the handbrake
    bool boostButton = false;
    void setAccel(float f);
    void setBrake(float f);
    void setSteer(float f);
    void setEbrake(float f);
    void setBoost(bool on);

    bool brakeIsReverse = true;       // the brake drives backwards once the car has stopped
    float cameraDistanceChange = 0;   // added to an orbit camera's distance for this car
    float cameraHeightChange = 0;     // and to its height

    // Handling (tuned for the game's arcade feel).
    float maxSteerAngle = 35;         // degrees, at a standstill
    float highSpeedSteerAngle = 9;    // degrees, at highSpeed and above
    float highSpeed = 45;             // m/s
    float steerGrip = 20;             // m/s^2 of cornering full lock asks for at speed (lock shrinks to match)
    float steerRate = 6;              // how fast the wheels follow the input, input units per second
    float airDrag = 0.42f;            // newtons per (m/s)^2
    float maxReverseSpeed = 14;       // m/s
    float crashSpeed = 14;            // closing speed (m/s) of a hit that counts as a crash
    float crashHoldTime = 0.75f;      // seconds the crashing flag stays after a crash

    // Read-outs (as of the last fixed step).
    float speed() const { return speed_; }                     // m/s
    float forwardSpeed() const { return localVelocity_.z; }    // m/s, negative backwards
    const glm::vec3& localVelocity() const { return localVelocity_; }
    const glm::vec3& localAngularVelocity() const { return localAngularVelocity_; }  // rad/s
    int groundedWheels() const { return groundedWheels_; }
    bool crashing() const { return crashing_; }
    float lastCrashSpeed() const { return lastCrashSpeed_; }   // closing speed (m/s) of the last crash
    bool reversing() const { return reversing_; }
    float steerAngle() const { return steerAngle_; }           // degrees, as the front wheels get it
    float throttle() const { return throttle_; }                // drive pedal in use, 0..1
    const std::vector<Wheel*>& wheels() const { return wheels_; }
    Rigidbody* rigidbody() const;
    Motor* motor() const;
    Transmission* transmission() const;

    // The up direction of the world the cars drive in: against gravity.
    static glm::vec3 worldUpDir();

    // Raised when the car hits something with no wheel on the ground (a crash landing, a
    // roll into a wall). The chase camera listens for its crash reaction.
    using CollisionListener = std::function<void(VehicleRoot&, const Collision&)>;
    int addCollisionListener(CollisionListener listener);
    void removeCollisionListener(int id);

    // Finds the motor, transmission and aids again (after adding or removing one).
    void refreshParts();

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const Collision& c) override;

    // For Wheel.
    void registerWheel(Wheel* w);
    void unregisterWheel(Wheel* w);

private:
    void updateReadouts();
    void decideDirection(float accel, float brake);
    float drivenWheelSpeed(bool& anyGrounded) const;
    float wheelbase() const;
    void updateCrash(float dt);

    Ref<Rigidbody> rb_;
    Ref<Motor> motor_;
    Ref<Transmission> transmission_;
    Ref<VehicleDamage> damage_;
    Ref<DriveAssist> assist_;
    Ref<FlipControl> flip_;
    std::vector<Wheel*> wheels_;  // registered while enabled; they unregister before they go
    std::vector<std::pair<int, CollisionListener>> listeners_;
    int nextListener_ = 1;

    float speed_ = 0;
    glm::vec3 localVelocity_{0.0f};
    glm::vec3 localAngularVelocity_{0.0f};
    int groundedWheels_ = 0;
    bool crashing_ = false;
    float lastCrashSpeed_ = 0;
    float crashTimer_ = 0;
    bool reversing_ = false;
    float steer_ = 0;        // smoothed steering, -1..1
    float steerAngle_ = 0;
    float throttle_ = 0;
    float brakeAmount_ = 0;
};

}  // namespace sky
