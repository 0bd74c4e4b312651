#include "game/missions/RaceDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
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
    t.field("passed", &RaceDriver::passed);
    t.field("along", &RaceDriver::along);
    t.field("finishTime", &RaceDriver::finishTime);
    t.field("recoveries", &RaceDriver::recoveries);
    t.field("farthestOff", &RaceDriver::farthestOff);
    t.field("offCourse", &RaceDriver::offCourse);
    t.field("recoverAfter", &RaceDriver::recoverAfter);
}

namespace {
constexpr float kPastFinish = 60;  // metres the pacer leads on past the finish, where the car rolls out
constexpr float kPastGate = 6;     // metres a pacer may wait beyond a gate its car has not passed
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
    pacerAlong_ = s + 8;
    troubleFor_ = 0;
}

void RaceDriver::fixedUpdate() {
    RaceRoute* r = route.get();
    if (!r || !r->racing()) {
        if (r) pacerAlong_ = r->project(transform().position(), hint_) + 8;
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

    // The pacer: on at the race's pace, within reach of its car, held at a gate not yet passed.
    float limit = along + r->lead;
    if (!finished() && passed < gates) limit = std::min(limit, r->gateAlong(passed) + kPastGate);
    if (finished()) limit = std::min(r->length(), r->gateAlong(gates - 1)) + kPastFinish;
    pacerAlong_ = std::min(pacerAlong_ + r->paceNow() * dt, limit);
    pacerAlong_ = std::max(pacerAlong_, along + 4);  // always somewhere ahead
    if (sky::Transform* t = pacer.get()) {
        glm::vec3 at = r->at(pacerAlong_);
        if (pacerAlong_ > r->length()) at += r->headingAt(r->length()) * (pacerAlong_ - r->length());
        t->setPosition(at);
    }
    if (finished()) return;

    // Trouble: upside down, off the course, fallen, or going nowhere.
    auto* car = getComponent<sky::VehicleRoot>();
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
        // Back where it left the road, never before the last gate it passed.
        float s = std::max(along - 5.0f, r->gateAlong(std::max(0, passed - 1)));
        sky::Log::debug("race: " + driverName() + " put back on the road (" +
                        (fallen ? "fell" : flipped ? "upside down" : off ? "off the course" : "stuck") + ")");
        putBack(s);
    }
}

}  // namespace stunts
