/*
 * Runs the car's physics step, from driver inputs to forces on the rigidbody. fixedUpdate first
 * refreshes the speed readouts, which the direction choice, steering and aids depend on, then
 * works out steering angle and engine torque and hands each enabled wheel its command. Simulating
 * the wheels also counts those on the ground, so the aids and the crash check come after it.
 * Collisions arrive separately through onCollisionEnter, which uses the last grounded count,
 * starts the crash timer, reports to the damage part and calls the listeners.
 */
#include "engine/vehicle/VehicleRoot.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/DriveAssist.h"
#include "engine/vehicle/FlipControl.h"
#include "engine/vehicle/Motor.h"
#include "engine/vehicle/Transmission.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/Wheel.h"

namespace sky {

SKY_REGISTER(VehicleRoot) {
    t.field("accelInput", &VehicleRoot::accelInput);
    t.field("brakeInput", &VehicleRoot::brakeInput);
    t.field("steerInput", &VehicleRoot::steerInput);
    t.field("ebrakeInput", &VehicleRoot::ebrakeInput);
    t.field("boostButton", &VehicleRoot::boostButton);
    t.field("brakeIsReverse", &VehicleRoot::brakeIsReverse);
    t.field("cameraDistanceChange", &VehicleRoot::cameraDistanceChange);
    t.field("cameraHeightChange", &VehicleRoot::cameraHeightChange);
    t.field("maxSteerAngle", &VehicleRoot::maxSteerAngle);
    t.field("highSpeedSteerAngle", &VehicleRoot::highSpeedSteerAngle);
    t.field("highSpeed", &VehicleRoot::highSpeed);
    t.field("steerGrip", &VehicleRoot::steerGrip);
    t.field("steerRate", &VehicleRoot::steerRate);
    t.field("airDrag", &VehicleRoot::airDrag);
    t.field("maxReverseSpeed", &VehicleRoot::maxReverseSpeed);
    t.field("crashSpeed", &VehicleRoot::crashSpeed);
    t.field("crashHoldTime", &VehicleRoot::crashHoldTime);
    t.method("setAccel", &VehicleRoot::setAccel);
    t.method("setBrake", &VehicleRoot::setBrake);
    t.method("setSteer", &VehicleRoot::setSteer);
    t.method("setEbrake", &VehicleRoot::setEbrake);
    t.method("setBoost", &VehicleRoot::setBoost);
}

namespace {
constexpr float kStopSpeed = 1.0f;     // m/s: slower than this counts as stopped for changing direction
constexpr float kDirectRatio = 8.0f;   // a car without a transmission drives through this
// 0.3 corresponds to a tilt of about 73 degrees.
constexpr float kUpsideDown = 0.3f;    // up vector against world up below this: on its side or roof
}  // namespace

Rigidbody* VehicleRoot::rigidbody() const { return rb_.get(); }
Motor* VehicleRoot::motor() const { return motor_.get(); }
Transmission* VehicleRoot::transmission() const { return transmission_.get(); }

// Unlike the brake, this runs down to -1: a negative accelerator asks to go backwards.
void VehicleRoot::setAccel(float f) { accelInput = std::clamp(f, -1.0f, 1.0f); }
void VehicleRoot::setBrake(float f) { brakeInput = std::clamp(f, 0.0f, 1.0f); }
void VehicleRoot::setSteer(float f) { steerInput = std::clamp(f, -1.0f, 1.0f); }
void VehicleRoot::setEbrake(float f) { ebrakeInput = std::clamp(f, 0.0f, 1.0f); }
void VehicleRoot::setBoost(bool on) { boostButton = on; }

// Up is the direction against gravity, so it turns over when gravity is reversed; with no gravity
// it falls back to +y.
glm::vec3 VehicleRoot::worldUpDir() {
    glm::vec3 g = Physics::gravity();
    float len = glm::length(g);
    return len > 1e-6f ? -g / len : glm::vec3(0, 1, 0);
}

// The returned id is the handle for removeCollisionListener. Ids count up, so a removed one is not
// handed out again.
int VehicleRoot::addCollisionListener(CollisionListener l) {
    listeners_.emplace_back(nextListener_, std::move(l));
    return nextListener_++;
}

void VehicleRoot::removeCollisionListener(int id) {
    std::erase_if(listeners_, [&](auto& p) { return p.first == id; });
}

void VehicleRoot::registerWheel(Wheel* w) {
    // A wheel listed twice would be simulated twice in a step and take two shares of the drive
    // torque.
    if (std::find(wheels_.begin(), wheels_.end(), w) == wheels_.end()) wheels_.push_back(w);
}
void VehicleRoot::unregisterWheel(Wheel* w) { std::erase(wheels_, w); }

// The rigidbody must sit on this object, while the other parts may sit on its children.
void VehicleRoot::refreshParts() {
    rb_ = getComponent<Rigidbody>();
    motor_ = getComponentInChildren<Motor>();
    transmission_ = getComponentInChildren<Transmission>();
    damage_ = getComponentInChildren<VehicleDamage>();
    assist_ = getComponentInChildren<DriveAssist>();
    flip_ = getComponentInChildren<FlipControl>();
}

void VehicleRoot::awake() { refreshParts(); }

void VehicleRoot::start() {
    refreshParts();
    // A car must answer its inputs at any moment; Bullet would let a parked one sleep.
    if (Rigidbody* rb = rb_.get()) rb->setSleepAllowed(false);
    updateReadouts();
}

void VehicleRoot::updateReadouts() {
    Rigidbody* rb = rb_.get();
    if (!rb) return;
    // Only the rotation is undone, so the local velocities are in m/s and rad/s along the car's
    // own axes, whatever its scale.
    glm::quat inv = glm::inverse(transform().rotation());
    glm::vec3 v = rb->velocity();
    speed_ = glm::length(v);
    localVelocity_ = inv * v;
    localAngularVelocity_ = inv * rb->angularVelocity();
}

// Which way the car is asked to go. With an automatic transmission (or none) the root
// decides: stopped and asked backwards, it reverses until asked forwards again; while
// reversing the forward pedal brakes. A manual gearbox leaves the direction to its gear.
void VehicleRoot::decideDirection(float accel, float brake) {
    float forwardRequest = std::max(accel, 0.0f);
    float backRequest = std::max(-accel, 0.0f);
    Transmission* tr = transmission_.get();
    if (tr && tr->manualDirection()) {
        // In neutral or between gears the ratio is 0, which counts as not reversing.
        reversing_ = tr->totalRatio() < 0;
        // The gear sets the direction, so pushing the accelerator either way is plain throttle.
        throttle_ = std::max(forwardRequest, backRequest);
        brakeAmount_ = brake;
        return;
    }
    if (brakeIsReverse) backRequest = std::max(backRequest, brake);
    float v = forwardSpeed();
    // With brakeIsReverse, a brake held at 5 m/s slows the car as usual; once v drops below 1 m/s
    // reversing_ turns on and the same pedal becomes the throttle. The accelerator switches back
    // in the same way once the car rolls backwards slower than 1 m/s.
    if (!reversing_ && backRequest > 0 && forwardRequest == 0 && v < kStopSpeed) reversing_ = true;
    else if (reversing_ && forwardRequest > 0 && v > -kStopSpeed) reversing_ = false;
    if (reversing_) {
        throttle_ = backRequest;
        // With brakeIsReverse the brake pedal is already the reverse throttle, so it must not
        // brake as well or the car would work against itself.
        brakeAmount_ = std::max(forwardRequest, brakeIsReverse ? 0.0f : brake);
    } else {
        throttle_ = forwardRequest;
        // Backwards on the accelerator while rolling forwards brakes first.
        brakeAmount_ = std::max(brake, v >= kStopSpeed ? std::max(-accel, 0.0f) : 0.0f);
    }
}

// Mean spin of the enabled driven wheels, weighted by driveFactor: 30 rad/s at factor 1 and 60 at
// 0.5 give (30 + 30) / 1.5 = 40. Without driven wheels it is 0 and anyGrounded stays false.
float VehicleRoot::drivenWheelSpeed(bool& anyGrounded) const {
    float sum = 0, weight = 0;
    anyGrounded = false;
    for (const Wheel* w : wheels_) {
        if (w->driveFactor <= 0 || !w->enabled()) continue;
        sum += w->spinSpeed() * w->driveFactor;
        weight += w->driveFactor;
        anyGrounded |= w->grounded();
    }
    return weight > 0 ? sum / weight : 0.0f;
}

float VehicleRoot::wheelbase() const {
    float front = 0, rear = 0;
    int nf = 0, nr = 0;
    for (const Wheel* w : wheels_) {
        float z = transform().inverseTransformPoint(w->transform().position()).z;
        if (w->isFront()) front += z, ++nf;
        else rear += z, ++nr;
    }
    // The 0.5 minimum keeps odd wheel placements from giving a zero or negative length; 2.6 is
    // used when one axle has no wheels.
    return nf && nr ? std::max(0.5f, front / nf - rear / nr) : 2.6f;
}

void VehicleRoot::fixedUpdate() {
    Rigidbody* rb = rb_.get();
    // A kinematic body does not answer to forces. The readouts are not refreshed either, so they
    // keep their last values.
    if (!rb || rb->isKinematic()) return;
    // Picks up a motor or transmission that was added after start.
    if (motor_.empty() || transmission_.empty()) refreshParts();
    const float dt = Time::fixedDeltaTime();
    updateReadouts();

    // The inputs are public fields that can be written without the setters, so they are clamped
    // again here.
    float accel = std::clamp(accelInput, -1.0f, 1.0f);
    float brake = std::clamp(brakeInput, 0.0f, 1.0f);
    float steer = std::clamp(steerInput, -1.0f, 1.0f);
    float ebrake = std::clamp(ebrakeInput, 0.0f, 1.0f);
    decideDirection(accel, brake);

    // Steering: the wheels follow the input at steerRate. At speed full lock is only as much
    // as the tyres can turn (a bicycle through the axles at steerGrip), so a full swipe
    // turns hard without spinning the car.
    float step = steerRate * dt;
    // With steerRate 4 and a 0.02 s step the steering moves at most 0.08 per step, so centre to
    // full lock takes 13 steps.
    steer_ += std::clamp(steer - steer_, -step, step);
    float v = std::abs(forwardSpeed());
    float speedShare = std::clamp(v / std::max(highSpeed, 1.0f), 0.0f, 1.0f);
    float lock = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * speedShare;
    // With wheelbase 2.6 and steerGrip 10, 10 m/s allows about 14.6 degrees and 20 m/s about 3.7.
    // The 1.5 degree minimum leaves some steering at any speed, and the check on v keeps the
    // division away from zero.
    if (v > 1.0f) lock = std::min(lock, std::max(1.5f, glm::degrees(std::atan(wheelbase() * steerGrip / (v * v)))));
    steerAngle_ = steer_ * lock;
    VehicleDamage* damage = damage_.get();
    // Added after the lock, so a damaged car pulls to one side even with the steering centred.
    if (damage && damage->enabled()) steerAngle_ += damage->steerPullAngle();

    // Drive train.
    Motor* motor = motor_.get();
    Transmission* tr = transmission_.get();
    bool drivenGrounded = false;
    float wheelSpeed = drivenWheelSpeed(drivenGrounded);
    if (tr && tr->enabled()) {
        DriveState s;
        s.wheelSpeed = wheelSpeed;
        s.throttle = throttle_;
        s.reversing = reversing_;
        s.grounded = drivenGrounded;
        if (motor) s.maxRpm = motor->maxRpm, s.idleRpm = motor->idleRpm;
        tr->simulate(dt, s);
    }
    // Without a working transmission the car has one fixed ratio, and its sign follows reversing_.
    float ratio = tr && tr->enabled() ? tr->totalRatio() : (reversing_ ? -kDirectRatio : kDirectRatio);
    float efficiency = tr ? tr->efficiency : 0.9f;
    float engineTorque = 0;
    if (motor && motor->enabled()) {
        // Engine revs the wheels would force: 50 rad/s through a ratio of 8 is 400 rad/s, about
        // 3820 rpm.
        float drivenRpm = std::abs(wheelSpeed * ratio) * 60.0f / (2.0f * glm::pi<float>());
        float health = damage && damage->enabled() ? damage->healthFactor() : 1.0f;
        engineTorque = motor->simulate(dt, throttle_, drivenRpm, ratio != 0 && drivenGrounded, health);
    }
    // Comes after motor->simulate, so the motor still gets its step while the reverse speed limit
    // cuts the drive.
    if (reversing_ && -forwardSpeed() > maxReverseSpeed) engineTorque = 0;
    float wheelTorque = engineTorque * ratio * efficiency;

    // Torque is shared by driveFactor: factors 1, 1, 0.5 and 0.5 add up to 3, so 600 splits into
    // 200, 200, 100 and 100. Disabled wheels take no share.
    float driveWeight = 0;
    for (Wheel* w : wheels_)
        if (w->enabled()) driveWeight += std::max(0.0f, w->driveFactor);
    float grip = damage && damage->enabled() ? damage->gripFactor() : 1.0f;
    int count = (int)wheels_.size();
    groundedWheels_ = 0;
    // Loops over a copy, so a wheel that registers or unregisters meanwhile cannot invalidate the
    // iteration.
    for (Wheel* w : std::vector<Wheel*>(wheels_)) {
        if (!w->enabled()) continue;
        WheelCommand cmd;
        cmd.driveTorque = driveWeight > 0 ? wheelTorque * std::max(0.0f, w->driveFactor) / driveWeight : 0;
        cmd.brake = brakeAmount_;
        cmd.handbrake = ebrake;
        cmd.steerAngle = steerAngle_;
        // The damage grip applies just for this call. Left in place it would compound, 0.8 and
        // then 0.64 on the next step.
        float keep = w->gripMultiplier;
        w->gripMultiplier *= grip;
        w->simulate(dt, *rb, cmd, count);
        w->gripMultiplier = keep;
        if (w->grounded()) ++groundedWheels_;
    }

    // Boost pushes along the car's nose; air drag holds the top speed.
    if (motor && motor->enabled() && motor->simulateBoost(dt, boostButton))
        rb->addForce(transform().forward() * motor->boostAcceleration, ForceMode::Acceleration);
    glm::vec3 vel = rb->velocity();
    // Speed times velocity makes the drag grow with the square of speed, pointing against the
    // motion.
    rb->addForce(-vel * glm::length(vel) * airDrag);

    if (DriveAssist* a = assist_.get(); a && a->enabled()) a->apply(*this, dt);
    if (FlipControl* f = flip_.get(); f && f->enabled()) f->apply(*this, dt);
    updateCrash(dt);
    for (Wheel* w : std::vector<Wheel*>(wheels_)) w->updateVisual(dt);
}

void VehicleRoot::updateCrash(float dt) {
    crashTimer_ = std::max(0.0f, crashTimer_ - dt);
    Rigidbody* rb = rb_.get();
    bool upsideDown = glm::dot(transform().up(), worldUpDir()) < kUpsideDown;
    // Lying means the body touches something, no wheel is grounded and the car is tipped past
    // kUpsideDown. This lasts as long as the pose does, while a hit counts for crashHoldTime.
    bool lying = rb && groundedWheels_ == 0 && upsideDown && rb->isColliding();
    crashing_ = crashTimer_ > 0 || lying;
}

void VehicleRoot::onCollisionEnter(const Collision& c) {
    if (c.contacts.empty()) return;
    glm::vec3 n(0.0f);
    for (const ContactPoint& p : c.contacts) n += p.normal;
    // Normals from opposite sides can cancel to zero, which cannot be normalized, so up is used
    // instead.
    n = glm::length(n) > 1e-6f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    // Only the speed along the normal counts: scraping a wall at 30 m/s while moving into it at 2
    // m/s is a closing speed of 2. The abs makes it independent of which way the normal points.
    float closing = std::abs(glm::dot(c.relativeVelocity, n));
    bool airborne = groundedWheels_ == 0;
    bool upsideDown = glm::dot(transform().up(), worldUpDir()) < kUpsideDown;
    // Landing on the roof or side is a crash at any speed.
    if (closing >= crashSpeed || (airborne && upsideDown)) {
        crashTimer_ = crashHoldTime;
        // Set at once, so the damage part and the listeners called below already see the crash.
        crashing_ = true;
        lastCrashSpeed_ = closing;
    }
    if (VehicleDamage* d = damage_.get(); d && d->enabled()) d->onVehicleHit(c, closing);
    // Listeners hear only of hits taken with no wheel on the ground.
    if (!airborne) return;
    // Listeners may add or remove listeners while being called, so the loop runs over a copy. One
    // may also destroy the car, which self detects before the next call uses it.
    auto listeners = listeners_;
    Ref<VehicleRoot> self(this);
    for (auto& [id, l] : listeners) {
        if (!self) break;
        World::guarded(this, "vehicle collision listener", [&] { l(*this, c); });
    }
}

}  // namespace sky
