/*
 * Chooses the drive ratio each step for two kinds of transmission. The gearbox moves through a
 * list of signed ratios according to the revs the wheels imply, and gives no drive while its shift
 * timer runs. The continuous one glides its ratio toward the value that would hold the engine at
 * the revs it aims for.
 */
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Reflect.h"
#include "engine/vehicle/ContinuousTransmission.h"
#include "engine/vehicle/GearboxTransmission.h"

namespace sky {

SKY_REGISTER(Transmission) {
    t.field("automatic", &Transmission::automatic);
    t.field("finalDrive", &Transmission::finalDrive);
    t.field("efficiency", &Transmission::efficiency);
}

SKY_REGISTER(GearboxTransmission) {
    t.field("gears", &GearboxTransmission::gears);
    t.field("startGear", &GearboxTransmission::startGear);
    t.field("shiftDelay", &GearboxTransmission::shiftDelay);
    t.field("upshiftRpm", &GearboxTransmission::upshiftRpm);
    t.field("downshiftRpm", &GearboxTransmission::downshiftRpm);
    t.method("shiftUp", &GearboxTransmission::shiftUp);
    t.method("shiftDown", &GearboxTransmission::shiftDown);
    t.method("setGear", &GearboxTransmission::setGear);
}

SKY_REGISTER(ContinuousTransmission) {
    t.field("minRatio", &ContinuousTransmission::minRatio);
    t.field("maxRatio", &ContinuousTransmission::maxRatio);
    t.field("targetRpm", &ContinuousTransmission::targetRpm);
    t.field("ratioResponse", &ContinuousTransmission::ratioResponse);
}

namespace {
float toRpm(float radPerSecond) { return radPerSecond * 60.0f / (2.0f * glm::pi<float>()); }
}  // namespace

// ---- gearbox ----

void GearboxTransmission::awake() {
    if (gears.size() < 3) gears = {-3.3f, 0.0f, 3.3f};  // a gearbox needs reverse, neutral and one gear
    gear_ = std::clamp(startGear, 0, (int)gears.size() - 1);
}

void GearboxTransmission::shiftTo(int index) {
    index = std::clamp(index, 0, (int)gears.size() - 1);
    // Asking for the gear already in, such as shifting up from the last one, does not restart the
    // timer and so does not interrupt drive.
    if (index == gear_) return;
    gear_ = index;
    shiftTimer_ = shiftDelay;
}

void GearboxTransmission::shiftUp() { shiftTo(gear_ + 1); }
void GearboxTransmission::shiftDown() { shiftTo(gear_ - 1); }
void GearboxTransmission::setGear(int index) { shiftTo(index); }

void GearboxTransmission::simulate(float dt, const DriveState& s) {
    // Counts down before the automatic check, so a shift made by the driver also comes to its end.
    shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
    if (!automatic) return;
    if (s.reversing) {
        shiftTo(0);
        return;
    }
    // Index 0 is reverse and 1 neutral, so going forwards starts at 2, without waiting for the
    // timer or for ground contact.
    if (gear_ <= 1) {
        shiftTo(2);
        return;
    }
    if (shiftTimer_ > 0 || !s.grounded) return;
    float wheelRpm = std::abs(toRpm(s.wheelSpeed)) * finalDrive;
    // Engine revs this gear would give: wheels at 50 rad/s turn at 477 rpm, and finalDrive 3.4
    // with a gear of 3.3 makes about 5360.
    float here = wheelRpm * std::abs(gears[gear_]);
    int last = (int)gears.size() - 1;
    if (here > upshiftRpm * s.maxRpm && gear_ < last) {
        shiftTo(gear_ + 1);
    } else if (gear_ > 2 && here < downshiftRpm * s.maxRpm) {
        // Only down into a gear that will not be over the upshift point at once.
        float lower = wheelRpm * std::abs(gears[gear_ - 1]);
        if (lower < upshiftRpm * s.maxRpm * 0.9f) shiftTo(gear_ - 1);
    }
}

float GearboxTransmission::totalRatio() const {
    if (shiftTimer_ > 0 || gear_ < 0 || gear_ >= (int)gears.size()) return 0;
    return gears[gear_] * finalDrive;
}

// ---- continuously variable ----

void ContinuousTransmission::simulate(float dt, const DriveState& s) {
    float lo = std::max(0.05f, std::min(minRatio, maxRatio));
    float hi = std::max(lo, maxRatio);
    float wheelRpm = std::abs(toRpm(s.wheelSpeed)) * finalDrive;
    // Throttle counts as at least 0.3. With targetRpm 0.8, maxRpm 7000 and idleRpm 900 the aim
    // runs from 2310 to 5600.
    float aim = s.idleRpm + (targetRpm * s.maxRpm - s.idleRpm) * std::max(0.3f, s.throttle);
    // Near standstill the division would blow up, so the highest ratio is taken for pulling away.
    float wanted = wheelRpm > 1 ? std::clamp(aim / wheelRpm, lo, hi) : hi;
    // The sign of ratio_ carries the direction, so the glide works on its size and the sign is put
    // back last.
    float current = std::abs(ratio_);
    current = std::clamp(current + (wanted - current) * std::min(1.0f, ratioResponse * dt), lo, hi);
    ratio_ = s.reversing ? -current : current;
}

}  // namespace sky
