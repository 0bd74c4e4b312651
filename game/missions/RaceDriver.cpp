#include "game/missions/RaceDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/FollowAI.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/missions/RaceRoute.h"
#include "game/vehicle/MobileInputGet.h"
#include "game/vehicle/StuntDetect.h"
#include "game/vehicle/VehicleDebug.h"

namespace stunts {

SKY_REGISTER(RaceDriver) {
    t.field("route", &RaceDriver::route);
    t.field("pacer", &RaceDriver::pacer);
    t.field("gridConstraints", &RaceDriver::gridConstraints);
    t.field("lane", &RaceDriver::lane);
    t.field("passed", &RaceDriver::passed);
    t.field("along", &RaceDriver::along);
    t.field("finishTime", &RaceDriver::finishTime);
    t.field("recoveries", &RaceDriver::recoveries);
    t.field("farthestOff", &RaceDriver::farthestOff);
    t.field("offCourse", &RaceDriver::offCourse);
    t.field("recoverAfter", &RaceDriver::recoverAfter);
}

namespace {
constexpr float kPastFinish = 60;     // metres past the finish the car rolls out to
constexpr float kPastGate = 6;        // metres past a gate not yet driven through that the car is held at
constexpr float kCatchUp = 0.35f;     // m/s more wanted per metre behind the pace
constexpr float kSlowest = 5;         // m/s
constexpr float kRollOut = 8;         // m/s past the finish
constexpr float kBraking = 6;         // m/s^2 the driver plans its bends with
constexpr float kLookBase = 9;        // metres ahead the driver steers for, standing
constexpr float kLookPerSpeed = 0.45f;  // and more per m/s
constexpr float kGap = 7;             // metres kept to a car ahead
constexpr float kSideBySide = 2.6f;   // metres aside within which a car is in the way
constexpr float kChaseBraking = 40;   // the point steered for runs on: no stopping at it
}

// The car is the player's model with the player's controls, repairs and stunt score on
// it: those stay with the player.
void RaceDriver::awake() {
    if (auto* c = getComponent<MobileInputGet>()) c->setEnabled(false);
    if (auto* c = getComponent<VehicleDebug>()) c->setEnabled(false);
    if (auto* c = getComponentInChildren<StuntDetect>(true)) c->setEnabled(false);
    if (auto* body = getComponent<sky::Rigidbody>()) body->setConstraints(gridConstraints);
}

std::string RaceDriver::driverName() const {
    std::string n = gameObject().name();
    if (size_t slash = n.find_last_of('/'); slash != std::string::npos) n = n.substr(slash + 1);
    if (size_t clone = n.find("(Clone)"); clone != std::string::npos) n = n.substr(0, clone);
    return n;
}

void RaceDriver::putBack(float s) {
    RaceRoute* r = route.get();
    if (!r) return;
    ++recoveries;
    glm::vec3 p = r->at(s) + glm::vec3(0, 0.8f, 0);
    glm::vec3 ahead = r->headingAt(s);
    transform().setPosition(p);
    transform().lookAt(p + ahead, glm::vec3(0, 1, 0));
    if (auto* body = getComponent<sky::Rigidbody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    if (auto* damage = getComponentInChildren<sky::VehicleDamage>()) damage->repair();
    along = s;
    pace_ = std::max(pace_ - 10.0f, s);
    troubleFor_ = 0;
}

// A car close ahead in this car's path: no faster than it, so nobody is rammed.
float RaceDriver::roomAhead(const RaceRoute& r, float v) const {
    float most = 1e9f;
    const glm::quat back = glm::inverse(transform().rotation());
    for (sky::GameObject* other : r.cars()) {
        if (other == &gameObject()) continue;
        glm::vec3 local = back * (other->transform().position() - transform().position());
        if (local.z <= 0 || local.z > kGap + 0.6f * v || std::abs(local.x) > kSideBySide) continue;
        float theirs = 0;
        if (auto* body = other->getComponent<sky::Rigidbody>()) theirs = glm::dot(body->velocity(), transform().forward());
        most = std::min(most, std::max(0.0f, theirs - 1.0f + 0.3f * (local.z - kGap)));
    }
    return most;
}

void RaceDriver::fixedUpdate() {
    RaceRoute* r = route.get();
    if (!r || !r->racing()) {
        if (r) {
            pace_ = along = r->project(transform().position(), hint_);
            if (sky::Transform* t = pacer.get()) t->setPosition(r->at(along + kLookBase));
        }
        return;
    }
    const float dt = sky::Time::fixedDeltaTime();
    const glm::vec3 p = transform().position();
    along = r->project(p, hint_);
    const int gates = r->checkpoints();
    if (!finished() && passed < gates && r->through(p, passed)) {
        ++passed;
        if (passed == gates) finishTime = r->clock();
    }

    // The race's pace is a point running down the route (held at a gate the car has not
    // driven through); the car is asked to keep up with it, never faster than the bends
    // ahead allow. The follow driver steers for a point a little way down the route.
    auto* ai = getComponentInChildren<sky::FollowAI>(true);
    auto* car = getComponent<sky::VehicleRoot>();
    const float v = car ? car->speed() : 0.0f;
    float hold = finished() || passed >= gates ? r->length() + kPastFinish : r->gateAlong(passed) + kPastGate;
    pace_ = std::min({pace_ + r->paceNow() * dt, along + r->lead, hold});
    float wanted = finished() ? kRollOut : r->paceNow() + kCatchUp * (pace_ - along);
    wanted = std::clamp(wanted, kSlowest, r->paceNow() * 1.5f + 5.0f);
    wanted = std::min(wanted, r->safeSpeed(along, kBraking));
    wanted = std::min(wanted, roomAhead(*r, v));
    float aim = std::min(along + kLookBase + kLookPerSpeed * v, hold);
    if (ai) {
        ai->speedLimit = wanted;
        ai->arrivalBraking = kChaseBraking;
    }
    if (sky::Transform* t = pacer.get()) {
        glm::vec3 at = r->at(aim);
        glm::vec3 ahead = r->headingAt(aim);
        if (aim > r->length()) at += r->headingAt(r->length()) * (aim - r->length());
        // Its own lane, so cars side by side do not steer into each other; back to the middle at a gate.
        float toGate = passed < gates ? std::abs(r->gateAlong(passed) - aim) : 1e9f;
        at += glm::vec3(ahead.z, 0, -ahead.x) * lane * std::clamp((toGate - 4.0f) / 20.0f, 0.3f, 1.0f);
        t->setPosition(at);
    }
    if (finished()) return;

    // Trouble: upside down, off the course, fallen, or going nowhere.
    const glm::vec3 road = r->at(along);
    const bool flipped = transform().up().y < 0.3f;
    const float away = glm::length(glm::vec2(p.x - road.x, p.z - road.z));
    farthestOff = std::max(farthestOff, away);
    const bool off = away > offCourse;
    const bool fallen = p.y < road.y - 6.0f;
    const bool stuck = car && std::abs(car->speed()) < 1.0f;
    troubleFor_ = flipped || off || stuck ? troubleFor_ + dt : 0;
    const float wait = stuck && !flipped && !off ? recoverAfter * 2.5f : recoverAfter;
    if (fallen || troubleFor_ > wait) {
        // Back where it left the road, never before the last gate it drove through nor
        // past the next (a gate it missed is driven through again).
        float s = std::max(along - 5.0f, r->gateAlong(std::max(0, passed - 1)));
        if (passed < gates) s = std::min(s, std::max(r->gateAlong(passed) - 10.0f, r->gateAlong(std::max(0, passed - 1))));
        sky::Log::debug("race: " + driverName() + " put back on the road (" +
                        (fallen ? "fell" : flipped ? "upside down" : off ? "off the course" : "stuck") + ")");
        putBack(s);
    }
}

}  // namespace stunts
