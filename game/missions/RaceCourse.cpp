/*
 * Runs a head-to-head race on top of its course's LevelManager. start() finds the panel, closes
 * the town's roads if the route crosses them and puts the race object to sleep; update() wakes it
 * once the level state reaches 1, then ranks the player and watches for the first finisher. A
 * negative `playerTime` means the player is still racing, and `decided_` makes sure the outcome is
 * handled once. onDestroy() gives back what the race borrowed: the roads, the panel and the lose
 * popup's text.
 */
#include "game/missions/RaceCourse.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/level/CanvasManager_.h"
#include "game/level/LevelManager.h"
#include "game/level/MissionBoard.h"
#include "game/missions/HeadToHeadRace.h"
#include "game/missions/RaceDriver.h"
#include "game/missions/RaceRoute.h"
#include "game/missions/TrafficManager.h"

namespace stunts {

SKY_REGISTER(RaceCourse) {
    t.field("race", &RaceCourse::race);
    t.field("laps", &RaceCourse::laps);
    t.field("playerTime", &RaceCourse::playerTime);
}

namespace {
void setText(sky::GameObject* panel, size_t child, const std::string& s) {
    sky::GameObject* c = panel ? panel->child(child) : nullptr;
    if (auto* t = c ? c->getComponent<sky::Text>() : nullptr) t->setText(s);
}
}  // namespace

std::string RaceCourse::ordinal(int place) {
    // 11 to 13 take "th" in every hundred, so they are tested before the last digit: 21 gives
    // "21st", 111 gives "111th".
    const int tens = place % 100;
    const char* suffix = (tens >= 11 && tens <= 13) ? "th" : place % 10 == 1 ? "st" : place % 10 == 2 ? "nd" : place % 10 == 3 ? "rd" : "th";
    return std::to_string(place) + suffix;
}

void RaceCourse::start() {
    course_ = getComponent<LevelManager>();
    if (!course_) sky::Log::warning("RaceCourse on " + gameObject().path() + ": no LevelManager next to it; the race has no gates");
    if (CanvasManager_* hud = CanvasManager_::instance.get()) panel_ = hud->race_Canvas;
    // A race through the town on open roads would be lost or won by whoever meets the
    // traffic: the town's roads close while it is laid out. Elsewhere the traffic drives on.
    if (TrafficManager* t = sky::GameObject::findObjectOfType<TrafficManager>()) {
        const RaceRoute* r = route();
        // One route point on the traffic grid is enough to close the roads. `traffic_` is set only
        // in that case, so onDestroy() reopens only roads that this race closed.
        if (r && std::any_of(r->points.begin(), r->points.end(), [&](const glm::vec3& p) { return t->onGrid(p); })) {
            traffic_ = t;
            t->closeRoads(true);
        }
    }
    // Until the player accepts, the start waits.
    if (sky::GameObject* r = race.get(); r && !armed_) r->setActive(false);
}

HeadToHeadRace* RaceCourse::headToHead() const {
    sky::GameObject* r = race.get();
    return r ? r->getComponent<HeadToHeadRace>() : nullptr;
}

RaceRoute* RaceCourse::route() const {
    sky::GameObject* r = race.get();
    sky::GameObject* first = r && r->childCount() ? r->child(0) : nullptr;
    return first ? first->getComponent<RaceRoute>() : nullptr;
}

// Built anew on each call from the cars now on the grid. Empty references and cars without a
// RaceDriver are left out, so before the grid is filled the list is empty and cars() gives 1, the
// player.
std::vector<RaceDriver*> RaceCourse::drivers() const {
    std::vector<RaceDriver*> out;
    if (HeadToHeadRace* h = headToHead())
        for (const auto& car : h->carsInstance)
            if (sky::GameObject* g = car.get())
                if (auto* d = g->getComponent<RaceDriver>()) out.push_back(d);
    return out;
}

int RaceCourse::cars() const { return 1 + (int)drivers().size(); }

std::string RaceCourse::progressText() const {
    LevelManager* lm = course_.get();
    if (!lm) return "";
    // Both counts include the start ring, hence the two subtractions. The limits keep the result
    // between 0 and `gates`, even before the start ring is collected.
    const int gates = std::max(1, lm->ringCount() - 1);
    const int passed = std::clamp(lm->collectedRings - 1, 0, gates);
    const int n = std::max(1, laps);
    if (n == 1) return "Gate " + std::to_string(passed) + "/" + std::to_string(gates);
    // 13 rings and 3 laps make 12 gates, 4 per lap. With 7 rings collected, 6 gates are passed:
    // lap 6 / 4 + 1 = 2, gate 6 - 4 = 2. After the last gate the division would give lap 4;
    // std::min keeps it at "Lap 3/3  Gate 4/4".
    const int perLap = std::max(1, gates / n);
    const int lap = std::min(n, passed / perLap + 1);
    const int inLap = passed - (lap - 1) * perLap;
    return "Lap " + std::to_string(lap) + "/" + std::to_string(n) + "  Gate " + std::to_string(inLap) + "/" + std::to_string(perLap);
}

void RaceCourse::showPanel(bool on) {
    if (sky::GameObject* p = panel_.get()) p->setActive(on);
}

void RaceCourse::update() {
    LevelManager* lm = course_.get();
    if (!lm) return;
    // Happens once, as `armed_` is not cleared again. Waking the race object here is what lets its
    // start sequence begin.
    if (!armed_ && lm->levelState >= 1) {
        armed_ = true;
        if (sky::GameObject* r = race.get()) r->setActive(true);
        showPanel(true);
    }
    if (!armed_) return;
    // Before the finish is noted, because the result text below uses the `place_` worked out here.
    standings();
    RaceRoute* r = route();
    // Taken once, from the route's clock, on the first frame on which the course has everything
    // counted.
    if (playerTime < 0 && lm->allCounted() && r) {
        playerTime = r->clock();
        if (CanvasManager_* hud = CanvasManager_::instance.get()) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s in %.1f s", ordinal(place_).c_str(), playerTime);
            const size_t type = MissionBoard::kMissionTypeRace;
            if (type < hud->target_.size())
                if (sky::Text* t = hud->target_[type].get()) t->setText(buf);
        }
    }
    // A pending win only holds the verdict back for this frame, while the player's finish or a
    // game over settles it for good. Drivers coming in later can then no longer fail the course.
    if (decided_ || playerTime >= 0 || lm->winPending() || lm->gameover) {
        decided_ = decided_ || playerTime >= 0 || lm->gameover;
        return;
    }
    for (RaceDriver* d : drivers())
        if (d->finished()) {
            sky::Log::debug("race: " + d->driverName() + " finished first");
            // Set before the course is failed, so the loss is reported once. A second sayBeaten()
            // would also save its own message as the old popup text.
            decided_ = true;
            showPanel(false);
            sayBeaten(d->driverName());
            lm->TaskFailed();
            return;
        }
}

// The player's place: finished cars by their time, the others by gates and distance along the route.
void RaceCourse::standings() {
    LevelManager* lm = course_.get();
    RaceRoute* r = route();
    sky::GameObject* car = sky::GameObject::findWithTag("Car");
    if (!lm || !r || !car) return;
    const int passed = lm->collectedRings;
    float along = r->project(car->transform().position(), hint_);
    // The projected distance is held between the last gate passed and the next one. With gates at
    // 200 and 300, a projection of 340 counts as 300, so cutting a corner or a stretch where the
    // route runs close to itself gains no place.
    if (passed >= 1 && passed - 1 < r->checkpoints()) along = std::max(along, r->gateAlong(passed - 1));
    if (passed < r->checkpoints()) along = std::min(along, r->gateAlong(passed));
    int place = 1;
    for (RaceDriver* d : drivers()) {
        bool ahead;
        // A finished driver is ahead of a player still racing, and otherwise only with a shorter
        // time; a finished player is ahead of those still driving. Between two still racing, gates
        // count before distance. Ties go to the player.
        if (d->finished()) ahead = playerTime < 0 || d->finishTime < playerTime;
        else if (playerTime >= 0) ahead = false;
        else ahead = d->passed > passed || (d->passed == passed && d->along > along);
        if (ahead) ++place;
    }
    place_ = place;
    setText(panel_.get(), 0, ordinal(place_) + " of " + std::to_string(cars()));
    setText(panel_.get(), 1, progressText());
}

// The shared lose popup says how the race was lost, until the course goes.
void RaceCourse::sayBeaten(const std::string& winner) {
    CanvasManager_* hud = CanvasManager_::instance.get();
    sky::GameObject* popup = hud ? hud->losePopup.get() : nullptr;
    // The text is found by its path inside the popup, so renaming either object there leaves the
    // popup with its usual words.
    sky::Transform* line = popup ? popup->transform().find("Card/Text") : nullptr;
    auto* text = line ? line->gameObject().getComponent<sky::Text>() : nullptr;
    if (!text) return;
    loseText_ = text;
    // Kept because other missions use the same popup; onDestroy() puts it back.
    oldLoseText_ = text->text;
    text->setText(winner + " was first over the line; you were " + ordinal(place_) + " of " + std::to_string(cars()) + ". Try again?");
}

// `traffic_` and `loseText_` are empty unless this race closed the roads or changed the popup, so
// a course dropped before its race began touches neither.
void RaceCourse::onDestroy() {
    if (TrafficManager* t = traffic_.get()) t->closeRoads(false);
    showPanel(false);
    if (sky::Text* t = loseText_.get()) t->setText(oldLoseText_);
}

}  // namespace stunts
