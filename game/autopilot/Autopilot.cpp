/*
 * Turns a line of positions and speeds into pedal and steering input on each physics step, and
 * judges how the run goes. update() looks for the object tagged "Car", caches its parts and calls
 * buildLine() unless follow() has already given a line; until a vehicle is found, fixedUpdate()
 * does nothing. After that, fixedUpdate() lets watchLevel() decide on a finish or failure, then
 * drive() places the car on the line and hands its input to send(). A failure ends the driving,
 * while a finish does not.
 */
#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "engine/vehicle/VehicleRoot.h"
#include "engine/vehicle/Wheel.h"
#include "game/level/CheckpointManager.h"
#include "game/level/EndPoint.h"
#include "game/level/GameManager.h"
#include "game/level/LevelStatus.h"
#include "game/vehicle/MobileInput.h"
#include "game/vehicle/MobileInputGet.h"

namespace stunts {

SKY_REGISTER(Autopilot) {
    t.field("timeLimit", &Autopilot::timeLimit);
    t.field("braking", &Autopilot::braking);
    t.field("stuckTime", &Autopilot::stuckTime);
}

namespace {
constexpr float kRunPast = 30.0f;  // metres the gate line goes on past the finish

// The finish counts as reached once its box collider is disabled; one without a box collider never
// does.
bool finishFired(const EndPoint& end) {
    auto* box = end.getComponent<sky::BoxCollider>();
    return box && !box->enabled();
}
}  // namespace

void Autopilot::start() { findLevel(); }

bool Autopilot::findLevel() {
    if (!game_) game_ = sky::GameObject::findObjectOfType<GameManager>();
    if (!finish_) finish_ = sky::GameObject::findObjectOfType<EndPoint>();
    if (!controls_) controls_ = sky::GameObject::findObjectOfType<MobileInput>();
    // Rebuilt from nothing, so calling this again does not list a zone twice; the references above
    // are looked up only while empty.
    failZones_.clear();
    for (LevelStatus* zone : sky::GameObject::findObjectsOfType<LevelStatus>()) failZones_.emplace_back(zone);
    return game_ && finish_;
}

void Autopilot::buildLine() {
    try {
        const sky::Scene& scene = sky::SceneManager::activeScene();
        line_ = AutopilotLine::fromSettings(scene.settings(), scene.file());
    } catch (const sky::ContentError& e) {
        sky::Log::warning(std::string("autopilot: the scene's driving line is broken (") + e.what() + "); following the road instead");
        line_ = {};
    }
    // A line of fewer than two points counts as empty, so a driving line with a single point is
    // also replaced by a traced one.
    if (!line_.empty()) return;
    // No driving line: follow the road from the spawn point through the gates to the finish.
    std::vector<glm::vec3> waypoints;
    if (auto* list = sky::GameObject::findObjectOfType<CheckpointManager>())
        for (const auto& t : list->Checkpoints)
            if (t) waypoints.push_back(t->position());
    if (EndPoint* end = finish_.get()) {
        waypoints.push_back(end->transform().position());
        // This extra waypoint carries the line on through the gate, so the points drive() looks at
        // ahead of the car do not run out at the finish.
        waypoints.push_back(end->transform().position() + end->transform().forward() * kRunPast);
    }
    sky::GameObject* spawn = sky::GameObject::find("spawn point Main");
    if (!spawn || waypoints.empty()) {
        sky::Log::warning("autopilot: this scene has no driving line, spawn point or finish to drive to");
        return;
    }
    sky::QueryOptions solidOnly;
    // Triggers such as gates must not pass for road, nor may the car's own body, which can stand
    // over the first points probed.
    solidOnly.hitTriggers = false;
    solidOnly.ignoreBody = root_ ? root_->rigidbody() : nullptr;
    auto ground = [&](const glm::vec3& above, float& height) {
        sky::RaycastHit hit;
        // The ray starts 4 m above the point and is 9 m long, so it reaches 5 m below: for a point
        // at height 10 it covers 14 down to 5.
        if (!sky::Physics::raycast(above + glm::vec3(0, 4, 0), glm::vec3(0, -1, 0), 9, hit, solidOnly)) return false;
        height = hit.point.y;
        return true;
    };
    sky::Physics::syncTransforms();
    line_ = AutopilotLine::traceRoad(spawn->transform().position(), spawn->transform().forward(), waypoints, ground);
}

int Autopilot::checkpointsPassed() const { return GameManager::checkPointCount; }

int Autopilot::checkpointCount() const {
    auto* list = sky::GameObject::findObjectOfType<CheckpointManager>();
    return list ? (int)list->Checkpoints.size() : 0;
}

std::string Autopilot::resultLine() const {
    const sky::Scene& scene = sky::SceneManager::activeScene();
    std::string mode;
    auto course = scene.settings().find("course");
    if (course != scene.settings().end() && course->is_object()) mode = course->value("mode", "");
    std::string head = "autopilot: " + scene.name() + (mode.empty() ? "" : " (" + mode + ")") + ": ";
    // snprintf cuts a longer text to fit; the head is joined on afterwards, so a long scene name
    // takes no room here.
    char buf[256];
    std::string gates = std::to_string(checkpointsPassed()) + " of " + std::to_string(checkpointCount()) + " checkpoints";
    switch (state_) {
        case State::Finished:
            std::snprintf(buf, sizeof buf, "finished in %.1f s, %s", driveTime_, gates.c_str());
            if (upsideDown_ > 0) std::snprintf(buf + std::strlen(buf), sizeof buf - std::strlen(buf), ", %.0f m upside down", upsideDown_);
            break;
        case State::Failed:
            std::snprintf(buf, sizeof buf, "failed after %.1f s at %.0f of %.0f m: %s; %s", driveTime_, along_,
                          line_.length(), failure_.c_str(), gates.c_str());
            break;
        case State::Driving: std::snprintf(buf, sizeof buf, "driving, %.1f s, %.0f of %.0f m", driveTime_, along_, line_.length()); break;
        case State::Waiting: std::snprintf(buf, sizeof buf, "waiting for the car"); break;
    }
    return head + buf;
}

void Autopilot::update() {
    // The first-run level waits behind its welcome panel (time stands still): start it
    // with the panel's button, as a player would.
    GameManager* gm = game_.get();
    if (gm && gm->welcomeLevel && gm->welcomeLevel->activeInHierarchy()) {
        for (sky::Button* b : gm->welcomeLevel->getComponentsInChildren<sky::Button>()) {
            // Stops at the first button that accepts the click; if none does, the next update
            // tries again while the panel is still active.
            if (sky::Ui::click(b->gameObject())) {
                sky::Log::debug("autopilot: pressed " + b->gameObject().path());
                break;
            }
        }
    }
    if (!car_) {
        car_ = sky::GameObject::findWithTag("Car");
        if (sky::GameObject* c = car_.get()) {
            // Must come before buildLine(), which takes the body its ground rays ignore from
            // root_.
            root_ = c->getComponent<sky::VehicleRoot>();
            if (!lineGiven_) buildLine();
            sky::Log::debug("autopilot: " + std::string(line_.planned() ? "follows the driving line" : "follows the road") +
                            " (" + std::to_string((int)line_.length()) + " m)");
            reader_ = c->getComponent<MobileInputGet>();
            if (sky::VehicleRoot* r = root_.get()) {
                // The spread of the wheels along the car's length is the wheelbase: wheels at 1.3
                // and -1.3 give 2.6 m. With no wheels, front stays below rear and the default is
                // kept.
                float front = -1e9f, rear = 1e9f;
                for (sky::Wheel* w : r->wheels()) {
                    float z = w->transform().localPosition().z;
                    front = std::max(front, z);
                    rear = std::min(rear, z);
                }
                if (front > rear) wheelbase_ = front - rear;
            }
        }
    }
}

void Autopilot::fixedUpdate() {
    sky::VehicleRoot* car = root_.get();
    if (!car || state_ == State::Failed) return;
    // The autopilot steers with the arrows; in tilt mode the car's reader would take the
    // steering from the device instead. The player's stored choice stays as it is.
    if (MobileInputGet* reader = reader_.get(); reader && reader->useAccelerometer) {
        reader->useAccelerometer = false;
        sky::Log::debug("autopilot: steers with the arrows instead of tilt");
    }
    if (state_ == State::Waiting) state_ = State::Driving;
    if (state_ == State::Driving) {
        driveTime_ += sky::Time::fixedDeltaTime();
        if (sky::Physics::gravity().y > 0) upsideDown_ += car->speed() * sky::Time::fixedDeltaTime();
        watchLevel();
        // The handbrake goes out once, here, because later steps return at the top of this method.
        if (state_ == State::Failed) {
            send(0, 0, 0, 1);
            return;
        }
    }
    drive(*car);  // after the finish too, so the car comes to a stop on the deck
}

void Autopilot::watchLevel() {
    // Tested first, so a car that finishes in the same step as it runs out of time has finished.
    if (EndPoint* end = finish_.get(); end && finishFired(*end)) {
        state_ = State::Finished;
        return;
    }
    for (const auto& zone : failZones_)
        if (zone && zone->isTriggered) return fail("fell into a fail zone");
    if (!car_ || !car_->activeInHierarchy()) return fail("the car was taken off the course");
    if (driveTime_ > timeLimit) return fail("out of time");
    const float dt = sky::Time::fixedDeltaTime();
    sky::VehicleRoot* car = root_.get();
    // along_ still comes from the previous step's drive(). Where the line itself asks for 3 m/s or
    // less, as at a stop, standing still does not count.
    bool wantsToMove = line_.speedAt(along_ + 2) > 3;
    // One step of movement sets the timer back to zero, so only an unbroken standstill adds up to
    // stuckTime.
    stillFor_ = wantsToMove && std::abs(car->forwardSpeed()) < 0.8f ? stillFor_ + dt : 0.0f;
    if (stillFor_ > stuckTime) return fail("stuck");
    glm::vec3 up = car->transform().rotation() * glm::vec3(0, 1, 0);
    // Below 0.2 the car's up direction leans more than about 78 degrees from worldUpDir(); a roll
    // that rights itself within 3 s is forgiven.
    upsideDownFor_ = glm::dot(up, sky::VehicleRoot::worldUpDir()) < 0.2f ? upsideDownFor_ + dt : 0.0f;
    if (upsideDownFor_ > 3) return fail("overturned");
}

void Autopilot::fail(const std::string& why) {
    state_ = State::Failed;
    failure_ = why;
}

float Autopilot::steerFor(sky::VehicleRoot& car, const glm::vec3& target) const {
    // Pure pursuit: the arc through the look-ahead point gives the wheel angle; the input
    // is that angle over the lock the car has at this speed.
    const sky::Transform& t = car.transform();
    // In the car's own frame x is the sideways offset and z the distance ahead. A target 2 m to
    // the side and 10 m ahead gives a curvature of about 0.038 and, with a 2.65 m wheelbase, a
    // wheel angle of about 5.8 degrees.
    glm::vec3 local = glm::inverse(t.rotation()) * (target - t.position());
    local.y = 0;
    float dist = std::max(1.0f, glm::length(local));
    float alpha = std::atan2(local.x, local.z);
    float curvature = 2 * std::sin(alpha) / dist;
    float wheel = glm::degrees(std::atan(curvature * wheelbase_));
    float v = std::abs(car.forwardSpeed());
    float share = std::clamp(v / std::max(car.highSpeed, 1.0f), 0.0f, 1.0f);
    float lock = car.maxSteerAngle + (car.highSpeedSteerAngle - car.maxSteerAngle) * share;
    // Caps the lock at the angle whose turn needs steerGrip of sideways acceleration: with a
    // steerGrip of 10, 20 m/s and a 2.65 m wheelbase, that is about 3.8 degrees. The 5.8 degrees
    // above would then clamp to full input.
    if (v > 1) lock = std::min(lock, std::max(1.5f, glm::degrees(std::atan(wheelbase_ * car.steerGrip / (v * v)))));
    return std::clamp(wheel / std::max(lock, 0.5f), -1.0f, 1.0f);
}

void Autopilot::follow(AutopilotLine line) {
    line_ = std::move(line);
    // Keeps update() from replacing this line when the car is found only later.
    lineGiven_ = true;
    // The hint is a segment index into the old line and means nothing on the new one.
    hint_ = 0;
    along_ = 0;
    stillFor_ = 0;
    upsideDownFor_ = 0;
    upsideDown_ = 0;
    failure_.clear();
    state_ = State::Driving;
}

void Autopilot::drive(sky::VehicleRoot& car) {
    if (line_.empty()) {
        // Only an empty line given through follow() holds the car; when the scene yielded no line,
        // no input is sent at all.
        if (lineGiven_) send(0, 0, 0, 1);
        return;
    }
    glm::vec3 p = car.transform().position();
    along_ = line_.project(p, hint_);
    float v = car.forwardSpeed();
    bool airborne = car.groundedWheels() == 0;
    // The steering target moves out with speed: 6 m at rest, 13 m at 20 m/s, and 24 m from about
    // 44 m/s.
    float ahead = std::clamp(4.0f + 0.45f * std::abs(v), 6.0f, 24.0f);
    float steer = airborne ? 0.0f : steerFor(car, line_.positionAt(along_ + ahead));

    // A little ahead of the car, so it is at the speed when it gets there.
    float want = line_.speedAt(along_ + 4.0f + 0.3f * std::max(0.0f, v));
    // Traced lines and those from follow() may drop in speed without warning, so braking is worked
    // out here. With a 9 m/s point 10 m ahead and braking at 8, the car may do at most sqrt(81 +
    // 160), about 15.5 m/s.
    if (!line_.planned()) want = std::min(want, line_.brakingSpeed(along_, 150, braking));
    // Hammers, barriers and the like: arrive when the way is clear (not while flying).
    if (!airborne) {
        // Read before cap(), which can change it, so that a hold is counted when it begins and not
        // on every step it lasts.
        bool wasHolding = hazards_.holding();
        want = hazards_.cap(line_, along_, v, want);
        if (hazards_.holding()) {
            stillFor_ = 0;  // waiting for a hammer is not being stuck
            if (!wasHolding) ++hazardHolds_;
        }
    }
    float error = want - v;
    // Throttle is full from about 2.2 m/s too slow, 0.35 near the wanted speed and zero at 1.4 m/s
    // too fast. Braking starts at 1.5 m/s too fast with 0.1 and is full at 7.5. At 3 m/s or less
    // the car coasts instead, unless it is stopping for a hazard.
    float accel = 0, brake = 0, ebrake = 0;
    // Must be tested first: with want 0 and v 1 the error is -1, and the gentle throttle branch
    // would press 0.1 and keep the car creeping.
    if (want < 0.5f && v < 1.5f) ebrake = 1;  // at the end of the line: hold the car
    else if (error > 0) accel = std::clamp(0.35f + 0.3f * error, 0.0f, 1.0f);
    else if (error > -1.5f) accel = std::clamp(0.35f + 0.25f * error, 0.0f, 0.35f);
    else if (v > 3 || (want < 0.5f && hazards_.holding())) brake = std::clamp(0.1f - 0.15f * (error + 1.5f), 0.0f, 1.0f);  // held for a hazard: stop, not crawl
    send(accel, brake, steer, ebrake);
}

void Autopilot::send(float accel, float brake, float steer, float ebrake) {
    // Through the touch controls when the level has them, as a player's thumbs would.
    if (MobileInput* in = controls_.get()) {
        in->SetAccel(accel);
        in->SetBrake(brake);
        in->SetSteer(steer);
        in->SetEbrake(ebrake);
        return;
    }
    if (sky::VehicleRoot* car = root_.get()) {
        car->setAccel(accel);
        car->setBrake(brake);
        car->setSteer(steer);
        car->setEbrake(ebrake);
    }
}

void Autopilot::onDisable() {
    if (MobileInput* in = controls_.get()) in->InputResetter();
}

}  // namespace stunts
