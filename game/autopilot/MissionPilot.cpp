/*
 * Plays one mission from its marker to its reward, as a player would, and keeps the result for a
 * printed line. Each update runs the step for the current phase: place the car, drive to the
 * marker, press Start, press Accept, drive the course, wait for the coins. Steering is left to the
 * Autopilot on the same object, which is handed a new line to follow whenever the plan changes.
 * Phases move forward by resetting phaseClock_, which their timeouts count on, and lose can end
 * the run from each of them. A plannedAt_ of -1 asks drive for a fresh plan.
 */
#include "game/autopilot/MissionPilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodBinding.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/autopilot/Autopilot.h"
#include "game/level/BreakableObject.h"
#include "game/level/CanvasManager_.h"
#include "game/level/LevelManager.h"
#include "game/level/MissionBoard.h"
#include "game/missions/HeadToHeadRace.h"
#include "game/missions/MissionManager.h"
#include "game/missions/RaceCourse.h"
#include "game/missions/RaceRoute.h"
#include "game/state/Prefs.h"

namespace stunts {

// AutopilotSystem assigns mission and tier right after adding the component; setup reads them on
// the first update, so they have to be in place by then.
SKY_REGISTER(MissionPilot) {
    t.field("mission", &MissionPilot::mission);
    t.field("tier", &MissionPilot::tier);
    t.field("giveUpAfter", &MissionPilot::giveUpAfter);
}

namespace {
constexpr float kApproach = 20.0f;     // metres short of the marker the car arrives from
constexpr float kRunPast = 40.0f;      // metres the line goes on past the last ring
constexpr float kRingCruise = 30.0f;   // m/s on a ring run or time trial
constexpr float kTrapCruise = 60.0f;   // flat out at the speed traps
constexpr float kWreckCruise = 14.0f;  // between breakable targets
constexpr float kRaceCruise = 40.0f;   // a race's straights; its bends set the rest
constexpr float kCornerRadius = 9.0f; // metres, round a street corner
constexpr float kMissedBy = 12.0f;     // metres past a ring's place along the line that count as a miss
constexpr float kPanelWait = 10.0f;    // seconds a popup may take to come up
// Counted from the frame drive sees the win pending, so it has to outlast the level's own result
// delay; the 3 s on top are margin.
constexpr float kPayWait = LevelManager::kResultDelay + 3.0f;
constexpr int kMostRespawns = 8;

// Takes null, so a panel or button reference that is empty reads as not showing.
bool isActive(const sky::GameObject* g) { return g && g->activeInHierarchy(); }
// Distance over the ground with height left out: (0, 0, 0) to (3, 10, 4) is 5.
float flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

RaceCourse* MissionPilot::raceCourse() const { return raceCourse_.get(); }

// Looks the car up by tag again whenever car_ is empty, which lets setup keep asking until the car
// has spawned. Null means no car yet, or one without a VehicleRoot.
sky::VehicleRoot* MissionPilot::carBody() {
    if (!car_) car_ = sky::GameObject::findWithTag("Car");
    sky::GameObject* car = car_.get();
    return car ? car->getComponent<sky::VehicleRoot>() : nullptr;
}

// Ends the run from any phase. It returns nothing so that callers can write "return lose(...)" and
// leave at once. The driver gets an empty line, so it has no route left, and the reason is kept
// for resultLine.
void MissionPilot::lose(const std::string& why) {
    failure_ = why;
    phase_ = Phase::Lost;
    if (Autopilot* d = driver_.get()) d->follow({});
    sky::Log::debug("mission pilot: " + why);
}

void MissionPilot::update() {
    const float dt = sky::Time::deltaTime();
    clock_ += dt;
    phaseClock_ += dt;
    if (done()) return;
    // The limit over all phases together. It also bounds waits that have no timeout of their own,
    // such as setup waiting for a car.
    if (clock_ > giveUpAfter) return lose("gave up after " + std::to_string((int)giveUpAfter) + " s");
    switch (phase_) {
        case Phase::Setup: setup(); break;
        case Phase::Approach: approach(); break;
        case Phase::Popup: popup(); break;
        case Phase::Objective: objective(); break;
        case Phase::Driving: drive(); break;
        case Phase::Paying: paying(); break;
        default: break;
    }
}

// The marker, the tier, and the car a short drive from the marker, facing it.
void MissionPilot::setup() {
    // attach adds the Autopilot to this object before the MissionPilot, so it is found here.
    if (!driver_) driver_ = gameObject().getComponent<Autopilot>();
    MissionManager* mm = sky::GameObject::findObjectOfType<MissionManager>();
    if (!mm) return lose("this scene has no missions");
    manager_ = mm;
    if (mission < 0 || mission >= (int)mm->mission_.size())
        return lose("there is no mission " + std::to_string(mission) + " (the map has " + std::to_string(mm->mission_.size()) + ")");
    const Missions& m = mm->mission_[mission];
    name_ = m.missionName;
    type_ = m.missionType;
    kind_ = type_ >= 0 && type_ < (int)mm->missionTypes.size() ? mm->missionTypes[type_] : "?";
    // Clamped before the tier is used for the name and the saved setting, so an out-of-range
    // request plays the nearest tier that exists.
    tier = std::clamp(tier, 0, MissionBoard::kTopTier);
    tierName_ = mm->difficultyName(tier);
    if (!m.isUnlocked) return lose("mission " + std::to_string(mission) + " is locked");
    Autopilot* d = driver_.get();
    sky::GameObject* car = sky::GameObject::findWithTag("Car");
    sky::VehicleRoot* body = carBody();
    // Not a loss: the phase stays Setup and the whole step runs again next frame. Nothing above
    // this line has lasting effects that a repeat would spoil.
    if (!d || !car || !body) return;  // the car spawns in the scene's first frame
    d->timeLimit = 1e9f;  // the pilot keeps its own clock
    d->braking = 6;       // plans its stops for the corners between rings with room to spare
    // Markers are children of the manager's object named by mission index, so mission 3 looks for
    // a child called "3".
    sky::GameObject* marker = nullptr;
    for (size_t i = 0; i < mm->gameObject().childCount(); ++i)
        if (mm->gameObject().child(i)->name() == std::to_string(mission)) marker = mm->gameObject().child(i);
    if (!marker) return lose("mission " + std::to_string(mission) + " has no marker");
    Prefs::setInt(MissionBoard::tierKey(mission), tier);
    // The balance before the course starts; paying recognises the reward by the change from this
    // number.
    coinsBefore_ = Prefs::getInt("Coins", 0);

    marker_ = marker;
    // No side tried yet; nextSide starts its search at side_ + 1, which is 0.
    side_ = -1;
    phase_ = Phase::Approach;
    nextSide();
}

// Of the sides not tried yet, the first with open ground between it and the marker: the
// car is put there, facing the marker, and drives in.
void MissionPilot::nextSide() {
    static const glm::vec3 kSides[] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0},
                                       {0.7071f, 0, 0.7071f}, {-0.7071f, 0, 0.7071f}, {0.7071f, 0, -0.7071f}, {-0.7071f, 0, -0.7071f}};
    constexpr int kCount = (int)(sizeof kSides / sizeof kSides[0]);
    sky::GameObject* marker = marker_.get();
    sky::GameObject* car = car_.get();
    sky::VehicleRoot* body = carBody();
    Autopilot* d = driver_.get();
    if (!marker || !car || !body || !d) return lose("the marker or the car went away");
    const glm::vec3 at = marker->transform().position();
    sky::QueryOptions solid;
    solid.hitTriggers = false;
    solid.ignoreBody = body->rigidbody();
    sky::Physics::syncTransforms();
    // A side is open when two level rays, at 0.4 m and 1.2 m, cross the 20 m to the marker without
    // a hit, and a ray down from 20 m above finds ground less than 2 m above or below the marker.
    // Ground 3 m lower, or none at all, rules the side out.
    auto open = [&](const glm::vec3& side) {
        glm::vec3 p = at + side * kApproach;
        sky::RaycastHit hit;
        for (float h : {0.4f, 1.2f})
            if (sky::Physics::raycast(p + glm::vec3(0, h, 0), -side, kApproach, hit, solid)) return false;
        return sky::Physics::raycast(p + glm::vec3(0, 20, 0), glm::vec3(0, -1, 0), 40, hit, solid) && std::abs(hit.point.y - at.y) < 2;
    };
    int pick = -1;
    // Starts after the last side used, so a side is not tried twice and each call moves on until
    // the list runs out.
    for (int i = side_ + 1; i < kCount && pick < 0; ++i)
        if (open(kSides[i])) pick = i;
    if (pick < 0) {
        // Only the first call may fall back to side 0. Once a side has been driven and failed,
        // having no open one left is a loss.
        if (side_ >= 0) return lose("the car cannot reach the marker from any side");
        pick = 0;  // nothing looks open: try straight on
    }
    side_ = pick;
    const glm::vec3 from = at + kSides[pick] * kApproach;
    car->transform().setPosition(from + glm::vec3(0, 0.6f, 0));
    // The target is at the car's own height, so the car faces the marker level, without pitching
    // up or down.
    car->transform().lookAt(glm::vec3(at.x, from.y + 0.6f, at.z));
    // A moved body keeps its velocity; without this the car would carry its old motion into the
    // new approach.
    if (auto* rb = car->getComponent<sky::Rigidbody>()) {
        rb->setVelocity(glm::vec3(0.0f));
        rb->setAngularVelocity(glm::vec3(0.0f));
    }
    d->follow(AutopilotLine::through({from, at}, 8.0f, 0.0f));
    // Each side gets its full time and its own standstill count.
    phaseClock_ = 0;
    stillFor_ = 0;
}

void MissionPilot::approach() {
    MissionManager* mm = manager_.get();
    if (mm && isActive(mm->missionPanel.get())) {
        if (Autopilot* d = driver_.get()) d->follow({});
        phase_ = Phase::Popup;
        phaseClock_ = 0;
        return;
    }
    // Stopped short (a kerb, a barrier): from the next side.
    sky::VehicleRoot* body = carBody();
    // The first second is skipped because the car has just been put down at rest. After that, 1.5
    // s without a break below 0.3 m/s means it is stuck; one faster frame starts the count again.
    stillFor_ = body && phaseClock_ > 1 && std::abs(body->speed()) < 0.3f ? stillFor_ + sky::Time::deltaTime() : 0;
    if (stillFor_ > 1.5f) return nextSide();
    if (phaseClock_ > kPanelWait + 10) lose("the marker's popup did not open");
}

// True once the click went through. False usually means try again next frame, since the phase does
// not change; after kPanelWait seconds in the phase a refused click loses the mission. A null
// button returns false without that timeout, so callers check for it first.
bool MissionPilot::press(sky::GameObject* button, const char* what) {
    if (!button) return false;
    std::string why;
    if (sky::Ui::click(*button, &why)) {
        sky::Log::debug(std::string("mission pilot: pressed ") + what);
        return true;
    }
    if (phaseClock_ > kPanelWait) lose(std::string("could not press ") + what + ": " + why);
    return false;
}

// Finds a button by the method its click calls, not by its name or label. The first match under
// the panel wins; no panel or no match gives null.
sky::Button* MissionPilot::buttonCalling(sky::GameObject* under, const std::string& method) const {
    if (!under) return nullptr;
    for (sky::Button* b : under->getComponentsInChildren<sky::Button>())
        for (const sky::MethodBinding& call : b->onClick)
            if (call.method == method) return b;
    return nullptr;
}

void MissionPilot::popup() {
    MissionManager* mm = manager_.get();
    if (!mm) return lose("the mission manager went away");
    // Wait for the car to come to rest on the pad, as a player reads the popup.
    sky::VehicleRoot* body = carBody();
    // At least 0.5 s always pass. A car still rolling faster than 0.5 m/s is waited for up to 3 s,
    // then Start is pressed anyway.
    if (phaseClock_ < 0.5f || (body && std::abs(body->speed()) > 0.5f && phaseClock_ < 3)) return;
    sky::GameObject* start = mm->startbtn ? &mm->startbtn->gameObject() : nullptr;
    if (!isActive(start)) return lose("the popup shows no Start button");
    if (press(start, "Start")) {
        phase_ = Phase::Objective;
        phaseClock_ = 0;
    }
}

void MissionPilot::objective() {
    MissionManager* mm = manager_.get();
    if (!mm) return lose("the mission manager went away");
    sky::GameObject* panel = mm->missionObjectivePanel.get();
    if (!isActive(panel)) {
        if (phaseClock_ > kPanelWait) lose("the objective panel did not open");
        return;
    }
    if (phaseClock_ < 0.5f) return;
    sky::Button* accept = buttonCalling(panel, "MissionAcceptButton");
    if (!accept) return lose("the objective panel has no Accept button");
    LevelManager* lm = mm->levelmanager_.get();
    if (!lm) return lose("the mission put down no course");
    // A refused click leaves the phase as it is, so nothing below is set until Accept has gone
    // through.
    if (!press(&accept->gameObject(), "Accept")) return;
    course_ = lm;
    trapMode_ = lm->speedTrapMode_;
    wreckMode_ = lm->destructionMode_;
    raceCourse_ = lm->gameObject().getComponent<RaceCourse>();
    raceMode_ = (bool)raceCourse_;
    // A leveltime of 9000 or more counts as no limit, and 0 is how limit_ says so; resultLine then
    // leaves the limit out.
    limit_ = lm->timeMode || wreckMode_ || trapMode_ ? (lm->leveltime < 9000 ? lm->leveltime : 0) : 0;
    // Ring 0 is not part of the goal: a course with 6 rings has a target of 5, matching the score,
    // which is collectedRings - 1.
    target_ = wreckMode_ ? (float)lm->destructionAmout : trapMode_ ? lm->speedtrap_Target : (float)(lm->ringCount() - 1);
    phase_ = Phase::Driving;
    phaseClock_ = 0;
    plannedAt_ = -1;
}

void MissionPilot::planRings() {
    LevelManager* lm = course_.get();
    sky::VehicleRoot* body = carBody();
    if (!lm || !body) return;
    // The next ring to reach. Ring 0 is skipped even when nothing has been collected.
    const int k = std::max(1, lm->collectedRings);
    std::vector<glm::vec3> rings{body->transform().position()};
    for (int i = k; i < lm->ringCount(); ++i) rings.push_back(lm->ringPosition[i]);
    // Two rings either side of a street corner: round the corner, not through the block.
    sky::QueryOptions solid;
    solid.hitTriggers = false;
    solid.ignoreBody = body->rigidbody();
    sky::Physics::syncTransforms();
    // Whether a straight drive from a to b meets nothing solid, tested level with a at two
    // heights. Points closer than 1 mm over the ground count as clear, which also avoids dividing
    // by a zero length.
    auto clear = [&](glm::vec3 a, glm::vec3 b) {
        glm::vec3 d = b - a;
        d.y = 0;
        float len = glm::length(d);
        if (len < 1e-3f) return true;
        sky::RaycastHit hit;
        for (float h : {0.5f, 1.2f})
            if (sky::Physics::raycast(glm::vec3(a.x, a.y + h, a.z), d / len, len, hit, solid)) return false;
        return true;
    };
    std::vector<glm::vec3> points{rings[0]};
    for (size_t i = 1; i < rings.size(); ++i) {
        const glm::vec3 a = points.back(), b = rings[i];
        // A blocked leg tries the two right-angled ways round. From (0, 0) to (30, 40) in x and z
        // the corners are (0, 40) and (30, 0); the first with both legs clear is taken. If neither
        // is, the straight leg stays.
        if (!clear(a, b))
            for (glm::vec3 corner : {glm::vec3(a.x, a.y, b.z), glm::vec3(b.x, a.y, a.z)})
                if (clear(a, corner) && clear(corner, b)) {
                    // Rounded, as a driver takes a junction: in, across the arc, out.
                    glm::vec3 in = corner - a, out = b - corner;
                    in.y = out.y = 0;
                    // At most half of each leg, so the bend starts and ends within them: legs of
                    // 30 m and 12 m give 6 m, not 9. A leg of almost no length falls to the plain
                    // corner below, so no zero vector is normalised.
                    float r = std::min({kCornerRadius, glm::length(in) / 2, glm::length(out) / 2});
                    if (r > 0.5f) {
                        in = glm::normalize(in), out = glm::normalize(out);
                        points.push_back(corner - in * r);
                        // The middle of the quarter circle. It lies r * (1 - 0.707), about 0.29 r,
                        // inside the corner on both axes: 2.6 m each for r = 9.
                        points.push_back(corner + (out - in) * (r * 0.29f));
                        points.push_back(corner + out * r);
                    } else {
                        points.push_back(corner);
                    }
                    break;
                }
        points.push_back(b);
    }
    // Only the car's own position means no ring is left. Leaving here also keeps the
    // ringPosition[k] read below in range.
    if (points.size() < 2) return;
    glm::vec3 last = points.back(), before = points[points.size() - 2];
    glm::vec3 dir = last - before;
    dir.y = 0;
    if (glm::length(dir) > 1e-3f) points.push_back(last + glm::normalize(dir) * kRunPast);
    aim_ = lm->ringPosition[k];
    // Any count from 0 up marks the plan as made; drive compares it later to notice a newly
    // collected ring.
    plannedAt_ = lm->collectedRings;
    if (Autopilot* d = driver_.get()) d->follow(AutopilotLine::through(points, trapMode_ ? kTrapCruise : kRingCruise, kRingCruise));
}

// The targets still standing, nearest first from the car, each from the last.
void MissionPilot::planTargets() {
    LevelManager* lm = course_.get();
    sky::VehicleRoot* body = carBody();
    if (!lm || !body) return;
    std::vector<glm::vec3> left;
    // Targets already triggered are left out along with the broken ones, so a new round does not
    // go back for them.
    for (BreakableObject* b : lm->gameObject().getComponentsInChildren<BreakableObject>())
        if (!b->isTriggerd_ && !b->broken) left.push_back(b->transform().position());
    glm::vec3 at = body->transform().position();
    std::vector<glm::vec3> points{at};
    while (!left.empty()) {
        // Measured from at, which moves to each chosen target. With the car at 0 and targets at 5,
        // -6 and 12 on a line, the order is 5, 12, -6: from 5, 12 is 7 m away and -6 is 11.
        auto next = std::min_element(left.begin(), left.end(), [&](const glm::vec3& a, const glm::vec3& b) { return flat(a, at) < flat(b, at); });
        at = *next;
        points.push_back(at);
        left.erase(next);
    }
    plannedAt_ = lm->collectedRings;
    if (points.size() < 2) return lose("no target is left standing");
    glm::vec3 dir = points.back() - points[points.size() - 2];
    dir.y = 0;
    if (glm::length(dir) > 1e-3f) points.push_back(points.back() + glm::normalize(dir) * 10.0f);
    if (Autopilot* d = driver_.get()) d->follow(AutopilotLine::through(points, kWreckCruise, kWreckCruise));
}

// The race's line from where the car is to the finish and on past it.
void MissionPilot::planRace() {
    RaceCourse* rc = raceCourse_.get();
    RaceRoute* route = rc ? rc->route() : nullptr;
    LevelManager* lm = course_.get();
    sky::VehicleRoot* body = carBody();
    if (!route || !lm || !body) return lose("the race has no route");
    const glm::vec3 p = body->transform().position();
    size_t hint = 0;
    float s = route->project(p, hint);
    const int k = std::max(1, lm->collectedRings);
    // Never starts before gate k - 1, so a car that projects onto an earlier stretch is not sent
    // back along the route.
    if (k - 1 < route->checkpoints()) s = std::max(s, route->gateAlong(k - 1));
    std::vector<glm::vec3> points{p};
    // Starts 6 m on, then a point every 4 m. The loop stops short of the finish, which is added
    // exactly once after it: for s = 0 and a length of 100, the points are 6, 10 and so on to 98,
    // then 100.
    for (float at = s + 6; at < route->length(); at += 4) points.push_back(route->at(at));
    points.push_back(route->at(route->length()));
    points.push_back(route->at(route->length()) + route->headingAt(route->length()) * kRunPast);
    aim_ = k < lm->ringCount() ? lm->ringPosition[k] : points.back();
    plannedAt_ = lm->collectedRings;
    if (Autopilot* d = driver_.get()) d->follow(AutopilotLine::through(points, kRaceCruise, kRingCruise));
}

void MissionPilot::recover(const char* why) {
    // Eight respawns are carried out; the ninth request loses.
    if (++respawns_ > kMostRespawns) return lose(std::string("gave up after ") + std::to_string(kMostRespawns) + " respawns (" + why + ")");
    sky::Log::debug(std::string("mission pilot: respawn (") + why + ")");
    CanvasManager_* hud = CanvasManager_::instance.get();
    sky::GameObject* btn = hud ? hud->respawnBtn.get() : nullptr;
    std::string whyNot;
    if (!btn || !sky::Ui::click(*btn, &whyNot)) {
        // Off the HUD in this mode: the same respawn the button calls.
        if (hud) hud->RespawnTocheckpoint();
    }
    plannedAt_ = -1;  // plan again from where the car is put
    stillFor_ = 0;
}

void MissionPilot::drive() {
    LevelManager* lm = course_.get();
    if (!lm) return lose("the course went away before it was won");
    courseTime_ += sky::Time::deltaTime();
    score_ = trapMode_ ? lm->SpeedTrap_Score : wreckMode_ ? (float)lm->collectedRings : (float)std::max(0, lm->collectedRings - 1);
    // Checked before gameover, so a win already on its way is not reported as a loss.
    if (lm->winPending()) {
        if (Autopilot* d = driver_.get()) d->follow({});
        phase_ = Phase::Paying;
        phaseClock_ = 0;
        return;
    }
    if (lm->gameover) {
        CanvasManager_* hud = CanvasManager_::instance.get();
        bool popup = hud && isActive(hud->losePopup.get());
        const char* why = raceMode_ ? "beaten to the finish" : lm->timeMode || limit_ > 0 ? "out of time" : "lost";
        return lose(std::string(why) + (popup ? " (lose popup)" : ""));
    }
    if (lm->levelState < 1) return;
    if (raceMode_) {
        // On the grid until the start lets the cars go.
        RaceCourse* rc = raceCourse_.get();
        HeadToHeadRace* start = rc ? rc->headToHead() : nullptr;
        if (!start || !start->running()) {
            // Time on the grid is not race time, so the clock is held at 0 until the start is
            // running.
            courseTime_ = 0;
            stillFor_ = 0;
            return;
        }
        if (plannedAt_ < 0) return planRace();
    }
    // Planning comes before the look at the driver's state, so after a recover the driver has a
    // new line before a failure is read again.
    if (plannedAt_ < 0) return wreckMode_ ? planTargets() : planRings();
    // The line already runs through the remaining rings, so a collected ring moves only the aim
    // point, not the plan.
    if (!wreckMode_ && lm->collectedRings != plannedAt_) {
        plannedAt_ = lm->collectedRings;
        if (lm->collectedRings < lm->ringCount()) aim_ = lm->ringPosition[lm->collectedRings];
    }
    Autopilot* d = driver_.get();
    sky::VehicleRoot* body = carBody();
    if (!d || !body) return;
    if (d->state() == Autopilot::State::Failed) return recover(d->failure().c_str());
    // A ring driven past without counting: back to the last one and on again.
    if (!wreckMode_ && lm->collectedRings < lm->ringCount()) {
        glm::vec3 p = body->transform().position();
        // The tiny offset keeps normalize from getting a zero vector when the car points straight
        // up or down.
        glm::vec3 toward = glm::normalize(glm::vec3(body->transform().forward().x, 0, body->transform().forward().z) + glm::vec3(1e-6f));
        glm::vec3 toRing = aim_ - p;
        toRing.y = 0;
        // Behind the car by more than 12 m along its heading, yet within 36 m: a ring 15 m
        // straight behind is a miss, while one 50 m behind on a winding course is not.
        if (glm::dot(toRing, toward) < -kMissedBy && glm::length(toRing) < 3 * kMissedBy) return recover("missed a ring");
    }
    // The end of the line with targets still to break: the next round.
    if (wreckMode_ && d->progress() >= d->lineLength() - 2) planTargets();
    // Has to last 3 s without a break, so a short stop is not taken for being stuck.
    stillFor_ = std::abs(body->speed()) < 0.5f ? stillFor_ + sky::Time::deltaTime() : 0;
    if (stillFor_ > 3) recover("standing still");
}

void MissionPilot::paying() {
    LevelManager* lm = course_.get();
    // If the course is already gone, the score from the last frame that had it stands.
    if (lm) score_ = trapMode_ ? lm->SpeedTrap_Score : wreckMode_ ? (float)lm->collectedRings : (float)std::max(0, lm->collectedRings - 1);
    int coins = Prefs::getInt("Coins", 0);
    // A balance going from 500 to 750 gives a reward of 250 and the win.
    if (coins != coinsBefore_) {
        paid_ = coins - coinsBefore_;
        phase_ = Phase::Won;
        return;
    }
    if (phaseClock_ > kPayWait) lose("won, but no reward was paid");
}

// Works in any phase, since a stopped run asks for it midway; such a run reads "driving". A won
// ring run ends like "won in 41.2 s of 60.0 s, 5 of 5 rings, reward 250 paid".
std::string MissionPilot::resultLine() const {
    char buf[320];
    std::string head = "autopilot: mission " + std::to_string(mission) + " " + name_ + " (" + kind_ + "), tier " +
                       std::to_string(tier) + (tierName_.empty() ? "" : " (" + tierName_ + ")") + ": ";
    std::string got;
    if (trapMode_) std::snprintf(buf, sizeof buf, "score %.0f of %.0f mph", score_, target_);
    else if (wreckMode_) std::snprintf(buf, sizeof buf, "%.0f of %.0f broken", score_, target_);
    else std::snprintf(buf, sizeof buf, "%.0f of %.0f rings", score_, target_);
    // Copied out now because buf is used again for the time.
    got = buf;
    if (RaceCourse* rc = raceCourse_.get())
        got += ", " + RaceCourse::ordinal(rc->playerPlace()) + " of " + std::to_string(rc->cars());
    std::string time;
    if (limit_ > 0) std::snprintf(buf, sizeof buf, "%.1f s of %.1f s", courseTime_, limit_);
    else std::snprintf(buf, sizeof buf, "%.1f s", courseTime_);
    time = buf;
    if (phase_ == Phase::Won)
        return head + "won in " + time + ", " + got + ", reward " + std::to_string(paid_) + " paid" +
               (respawns_ ? ", " + std::to_string(respawns_) + " respawns" : "");
    if (phase_ == Phase::Lost) return head + "lost (" + failure_ + ") after " + time + ", " + got + ", reward 0 paid";
    return head + "driving, " + time + ", " + got;
}

}  // namespace stunts
