/*
 * Turns a list of road points into a measured line on which a place is one number, metres along
 * it. awake builds the running distances and bend speeds, then reads the gates from the
 * LevelManager above; with two or more points, the lookups by distance index those tables and need
 * awake to have run. A RaceDriver passes its car's position through project, then uses at,
 * headingAt and safeSpeed to decide where to steer and how fast. Distances are measured flat,
 * ignoring height.
 */
#include "game/missions/RaceRoute.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/vehicle/FollowAI.h"
#include "game/level/LevelManager.h"
#include "game/missions/HeadToHeadRace.h"
#include "game/level/CanvasManager_.h"
#include "game/level/MissionBoard.h"
#include "game/missions/RaceDriver.h"

namespace stunts {

SKY_REGISTER(RaceRoute) {
    t.field("points", &RaceRoute::points);
    t.field("pace", &RaceRoute::pace);
    t.field("lead", &RaceRoute::lead);
    t.field("checkpointRadius", &RaceRoute::checkpointRadius);
}

namespace {
float flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
constexpr float kGrip = 7.0f;       // m/s^2 sideways a car holds in a bend
constexpr float kTopSpeed = 60.0f;  // m/s: no bend to speak of
// Metres ahead whose bends are weighed. When braking at 6 m/s^2, a bend further off could not ask
// for less than sqrt(2 * 6 * 160), about 44 m/s.
constexpr float kLookAhead = 160.0f;
constexpr float kLane = 3.2f;  // metres either side of the middle the opponents keep to
}  // namespace

// Each bend ahead allows sqrt(bend^2 + 2 * braking * distance) here, and the lowest wins. A 10 m/s
// bend 25 m ahead, braking at 6, allows sqrt(100 + 300) = 20 m/s. The search starts at the next
// point, so a bend already passed no longer slows the car.
float RaceRoute::safeSpeed(float s, float braking) const {
    if (points.size() < 2) return kTopSpeed;
    float best = kTopSpeed;
    for (size_t j = segmentAt(s) + 1; j < points.size() && along_[j] <= s + kLookAhead; ++j)
        best = std::min(best, std::sqrt(bendSpeed_[j] * bendSpeed_[j] + 2.0f * braking * std::max(0.0f, along_[j] - s)));
    return best;
}

void RaceRoute::awake() {
    along_.clear();
    float s = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) s += flat(points[i], points[i - 1]);
        along_.push_back(s);
    }
    // A bend's speed from its radius: what a car holds with kGrip m/s^2 to the side.
    bendSpeed_.assign(points.size(), kTopSpeed);
    // The two end points have no turn to measure and keep kTopSpeed, as do doubled points, whose
    // zero length would otherwise be divided by.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        glm::vec2 a(points[i].x - points[i - 1].x, points[i].z - points[i - 1].z);
        glm::vec2 b(points[i + 1].x - points[i].x, points[i + 1].z - points[i].z);
        float la = glm::length(a), lb = glm::length(b);
        if (la < 1e-3f || lb < 1e-3f) continue;
        float turn = std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
        if (turn < 1e-3f) continue;
        // Half of both neighbouring segments is the road this turn is spread over, and length over
        // angle is a radius. Two 20 m segments at a right angle give 20 / 1.571 = 12.7 m, so
        // sqrt(7 * 12.7), about 9.4 m/s.
        float radius = 0.5f * (la + lb) / turn;
        bendSpeed_[i] = std::min(kTopSpeed, std::sqrt(kGrip * radius));
    }
    if (sky::GameObject* up = gameObject().parent()) race_ = up->getComponent<HeadToHeadRace>();
    course_ = getComponentInParent<LevelManager>();
    readCourse();
}

// The gates are the course's rings, in order; each lies where the line passes nearest.
void RaceRoute::readCourse() {
    gates_.clear();
    gateAlong_.clear();
    LevelManager* lm = course_.get();
    if (!lm) return;
    // Carried from ring to ring, so a ring met again on a later lap is looked for from the last
    // gate onward, not from the start of the line.
    size_t hint = 0;
    for (const glm::vec3& g : lm->ringPosition) {
        gates_.push_back(g);
        gateAlong_.push_back(project(g, hint));
    }
}

bool RaceRoute::racing() const {
    HeadToHeadRace* r = race_.get();
    return r && r->running();
}

std::vector<sky::GameObject*> RaceRoute::cars() const {
    std::vector<sky::GameObject*> out;
    if (sky::GameObject* player = sky::GameObject::findWithTag("Car")) out.push_back(player);
    for (const auto& r : racers_)
        if (sky::GameObject* g = r.get()) out.push_back(g);
    return out;
}

void RaceRoute::fixedUpdate() {
    if (racing()) clock_ += sky::Time::fixedDeltaTime();
}

// The first car to join fixes the tier and pace for the whole race; later ones share them.
void RaceRoute::join(sky::GameObject& car, int slot) {
    if (!paced_) {
        paced_ = true;
        // The markers (and their manager) are switched off once the player has accepted.
        CanvasManager_* hud = CanvasManager_::instance.get();
        if (MissionBoard* board = hud ? MissionBoard::of(hud->missionManager_) : nullptr)
            tier_ = MissionBoard::tier(board->currentMissionIndex());
        tier_ = std::clamp(tier_, 0, 2);
        // A list shorter than the tiers lends its last entry to the higher ones; an empty list
        // means 20 m/s.
        pace_ = pace.empty() ? 20.0f : pace[std::min((size_t)tier_, pace.size() - 1)];
    }
    racers_.push_back(&car);
    sky::GameObject* pacer = sky::createGameObject("Pacer " + std::to_string(slot));
    pacer->transform().setParent(&transform(), false);
    pacer->transform().setPosition(car.transform().position());
    auto* driver = car.getComponent<RaceDriver>();
    if (!driver) driver = car.addComponent<RaceDriver>();
    driver->route = this;
    driver->lane = slot % 2 == 0 ? kLane : -kLane;
    driver->pacer = &pacer->transform();
    if (auto* ai = car.getComponentInChildren<sky::FollowAI>(true)) ai->target = &pacer->transform();
}

// The segment starts at the last point not beyond s. With points at 0, 10 and 25, s = 10 gives
// segment 1; s = 25 would give 2 but is capped to 1, so that i + 1 stays a valid point.
size_t RaceRoute::segmentAt(float s) const {
    auto it = std::upper_bound(along_.begin(), along_.end(), s);
    size_t i = it == along_.begin() ? 0 : (size_t)(it - along_.begin()) - 1;
    return std::min(i, points.size() >= 2 ? points.size() - 2 : 0);
}

glm::vec3 RaceRoute::at(float s) const {
    if (points.empty()) return glm::vec3(0.0f);
    if (points.size() == 1) return points[0];
    // Past either end this gives the end point; RaceDriver extends the line beyond the finish
    // itself.
    s = std::clamp(s, 0.0f, length());
    size_t i = segmentAt(s);
    float len = along_[i + 1] - along_[i];
    float t = len > 1e-4f ? (s - along_[i]) / len : 0.0f;
    return points[i] + (points[i + 1] - points[i]) * t;
}

glm::vec3 RaceRoute::headingAt(float s) const {
    if (points.size() < 2) return {0, 0, 1};
    size_t i = segmentAt(std::clamp(s, 0.0f, length()));
    glm::vec3 d = points[i + 1] - points[i];
    d.y = 0;
    return glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec3(0, 0, 1);
}

float RaceRoute::project(const glm::vec3& p, size_t& hint) const {
    if (points.size() < 2) return 0;
    const size_t n = points.size() - 1;
    auto nearestOn = [&](size_t i, float& d2) {
        glm::vec2 a(points[i].x, points[i].z), b(points[i + 1].x, points[i + 1].z), q(p.x, p.z);
        glm::vec2 ab = b - a;
        float len2 = glm::dot(ab, ab);
        float t = len2 > 1e-6f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        glm::vec2 c = a + ab * t;
        d2 = glm::dot(q - c, q - c);
        return along_[i] + (along_[i + 1] - along_[i]) * t;
    };
    // Near the last place first: a circuit passes the same streets twice.
    size_t from = hint > 1 ? hint - 1 : 0, to = std::min(n, hint + 4);
    // The window is one segment back and three on from the hint: hint 5 searches segments 4 to 8.
    float best = 1e30f, s = 0;
    size_t bestI = hint;
    for (size_t i = from; i < to; ++i) {
        float d2;
        float si = nearestOn(i, d2);
        if (d2 < best) best = d2, s = si, bestI = i;
    }
    // Then further on (the next lap before the last), then anywhere.
    for (size_t start : {from, (size_t)0}) {
        // Tested before each wider pass, so a match within 30 m ends the search, and the whole
        // line is searched only when nothing further on is that close.
        if (best <= 30.0f * 30.0f) break;
        for (size_t i = start; i < n; ++i) {
            float d2;
            float si = nearestOn(i, d2);
            if (d2 < best) best = d2, s = si, bestI = i;
        }
    }
    hint = bestI;
    return s;
}

bool RaceRoute::through(const glm::vec3& p, int i) const {
    // An index outside the gates is simply not driven through. The height limit keeps a car on a
    // road well above or below the gate from counting.
    if (i < 0 || i >= checkpoints()) return false;
    const glm::vec3& g = gates_[(size_t)i];
    return flat(p, g) <= checkpointRadius && std::abs(p.y - g.y) < 8.0f;
}

}  // namespace stunts
