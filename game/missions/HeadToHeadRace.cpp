/*
 * Runs the start of a head-to-head race as a state machine on missionState, which moves in steps
 * of 10: grid at 10, fly-over at 20, countdown at 30, release at 40. Whoever ends a step adds 10
 * and calls Manager, which runs the method for the new state. The handles to the cars, cameras and
 * countdown copy are shared between the steps, so each step can undo what an earlier one set up.
 * onDestroy does the same when the course goes away early.
 */
#include "game/missions/HeadToHeadRace.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/FollowAI.h"
#include "engine/vehicle/OrbitCamera.h"
#include "game/missions/AIcontrolToggle.h"
#include "game/missions/RaceRoute.h"

namespace stunts {

SKY_REGISTER(HeadToHeadRace) {
    t.field("missionState", &HeadToHeadRace::missionState);
    t.field("playercar_", &HeadToHeadRace::playercar_);
    t.field("playerSpawn", &HeadToHeadRace::playerSpawn);
    t.field("aiCars", &HeadToHeadRace::aiCars);
    t.field("carsInstance", &HeadToHeadRace::carsInstance);
    t.field("aicarsPos", &HeadToHeadRace::aicarsPos);
    t.field("animCamPos", &HeadToHeadRace::animCamPos);
    t.field("opponentsAmount", &HeadToHeadRace::opponentsAmount);
    t.field("startRaceCamera", &HeadToHeadRace::startRaceCamera);
    t.field("startRaceCameraCopy", &HeadToHeadRace::startRaceCameraCopy);
    t.field("mainCamera_", &HeadToHeadRace::mainCamera_);
    t.field("startRaceCount", &HeadToHeadRace::startRaceCount);
    t.field("startRaceCountCopy", &HeadToHeadRace::startRaceCountCopy);
    t.method("Manager", &HeadToHeadRace::Manager);
    // GridHeld is invoked by this name from placeGrid, so the two strings must match.
    t.method("GridHeld", &HeadToHeadRace::GridHeld);
}

void HeadToHeadRace::start() {
    if (!playercar_) playercar_ = sky::GameObject::findWithTag("Car");
    // One entry per grid slot, made before Manager runs because placeGrid stores cars by slot
    // index.
    carsInstance.assign(aicarsPos.size(), nullptr);
    missionState = 10;
    mainCamera_ = sky::GameObject::findObjectOfType<sky::OrbitCamera>();
    Manager();
}

int HeadToHeadRace::opponents() const {
    // An opponent needs both a template and a slot, so the smaller list is the limit: 5 asked for
    // with 3 templates and 4 slots gives 3, and a negative amount gives 0.
    return std::clamp(opponentsAmount, 0, (int)std::min(aiCars.size(), aicarsPos.size()));
}

sky::GameObject* HeadToHeadRace::firstChild() const { return gameObject().childCount() ? gameObject().child(0) : nullptr; }

// Runs the step for the current state once and does not advance it; any value other than the four
// listed does nothing but log.
void HeadToHeadRace::Manager() {
    sky::Log::debug("Mission State : " + std::to_string(missionState));
    switch (missionState) {
        case 10: placeGrid(); break;
        case 20: flyOver(); break;
        case 30: countDown(); break;
        case 40: release(); break;
        default: break;
    }
}

void HeadToHeadRace::GridHeld() {
    missionState += 10;
    Manager();
}

namespace {
// Accepts a null object or one without a rigid body and then does nothing, so callers can pass a
// handle's content unchecked.
void setConstraints(sky::GameObject* g, int flags) {
    if (auto* body = g ? g->getComponent<sky::Rigidbody>() : nullptr) body->setConstraints(flags);
}
}  // namespace

void HeadToHeadRace::placeGrid() {
    if (opponentsAmount > (int)std::min(aiCars.size(), aicarsPos.size()))
        sky::Log::warning("HeadToHeadRace on " + gameObject().path() + ": " + std::to_string(opponentsAmount) +
                          " opponents asked for, the grid holds " + std::to_string(opponents()));
    // The course's first child serves as the route: the opponents' AI follows its transform, and a
    // RaceRoute on it, if present, takes each of them in under its grid index.
    sky::GameObject* route = firstChild();
    RaceRoute* line = route ? route->getComponent<RaceRoute>() : nullptr;
    for (int i = 0; i < opponents(); ++i) {
        sky::GameObject* slot = aicarsPos[i].get();
        // A gap in either list leaves a null entry in carsInstance, which release and onDestroy
        // skip; later cars keep their own index.
        if (!aiCars[i] || !slot) continue;
        sky::GameObject* car = sky::instantiate(*aiCars[i], slot->transform().position(), slot->transform().rotation());
        carsInstance[i] = car;
        if (auto* ai = car->getComponentInChildren<sky::FollowAI>(true)) {
            ai->target = route ? &route->transform() : nullptr;
            if (line) line->join(*car, i);
        }
    }
    if (sky::GameObject* player = playercar_.get()) {
        if (sky::Transform* at = playerSpawn.get()) {
            player->transform().setPosition(at->position());
            player->transform().setRotation(at->rotation());
        }
        // Clears the motion the player arrived with, which moving the transform alone would not
        // stop.
        if (auto* body = player->getComponent<sky::Rigidbody>()) {
            body->setVelocity(glm::vec3(0.0f));
            body->setAngularVelocity(glm::vec3(0.0f));
        }
        // Holds the player on the grid until release, or onDestroy if the course is cleared
        // earlier, lifts the constraint.
        setConstraints(player, sky::RigidbodyConstraints::FreezePositionZ);
    }
    invoke("GridHeld", kGridHold);
}

// Schedules nothing itself: the race stays at 20 until missionState is raised by 10 and Manager is
// called again.
void HeadToHeadRace::flyOver() {
    if (startRaceCamera)
        startRaceCameraCopy = sky::instantiate(*startRaceCamera, animCamPos ? &animCamPos->transform() : nullptr);
    if (sky::OrbitCamera* cam = mainCamera_.get()) cam->gameObject().setActive(false);
}

void HeadToHeadRace::countDown() {
    // Undoes the switch-off in flyOver; the handle taken in start is what still reaches the camera
    // here.
    if (sky::OrbitCamera* cam = mainCamera_.get()) cam->gameObject().setActive(true);
    if (sky::GameObject* cam = startRaceCameraCopy.get()) sky::destroy(*cam);
    // Emptied so that onDestroy does not destroy the same copy a second time.
    startRaceCameraCopy = nullptr;
    if (startRaceCount) startRaceCountCopy = sky::instantiate(*startRaceCount);
}

void HeadToHeadRace::release() {
    if (sky::GameObject* count = startRaceCountCopy.get()) sky::destroy(*count);
    startRaceCountCopy = nullptr;
    // The amount and lists are registered fields, so the bound is checked again against the
    // instances that were made.
    for (int i = 0; i < opponents() && i < (int)carsInstance.size(); ++i) {
        sky::GameObject* car = carsInstance[i].get();
        if (!car) continue;
        setConstraints(car, sky::RigidbodyConstraints::None);
        if (auto* ai = car->getComponentInChildren<sky::FollowAI>(true)) ai->setEnabled(true);
        // Left in place, the component would go on forcing the accelerator to 1 each frame after
        // the AI has been enabled.
        if (auto* hold = car->getComponent<AIcontrolToggle>()) sky::destroy(*hold);
    }
    setConstraints(playercar_.get(), sky::RigidbodyConstraints::None);
}

// The opponents are no children of the course; they go with it.
void HeadToHeadRace::onDestroy() {
    for (auto& c : carsInstance)
        if (sky::GameObject* car = c.get()) sky::destroy(*car);
    carsInstance.clear();
    if (sky::GameObject* cam = startRaceCameraCopy.get()) sky::destroy(*cam);
    if (sky::GameObject* count = startRaceCountCopy.get()) sky::destroy(*count);
    // Below 10 start has not yet begun the sequence, and at 40 release has already lifted the
    // hold, so only states 10, 20 and 30 need undoing.
    if (missionState >= 10 && missionState < 40) {
        // A course cleared mid-start: the player's car is not left held, nor the chase camera off.
        setConstraints(playercar_.get(), sky::RigidbodyConstraints::None);
        if (sky::OrbitCamera* cam = mainCamera_.get()) cam->gameObject().setActive(true);
    }
}

}  // namespace stunts
