/*
 * Runs one ring course from layout to result. awake() places the ring copies and start() binds the
 * HUD panels of the chosen mode; after that update() runs the clock. IsTaskComplete() judges
 * progress and NextRing() moves the course on. Both read collectedRings, so it must be raised
 * before they are called. Every result goes through win() or lose(), which set the flags that
 * block a second one and tell the HUD by message.
 */
#include "game/level/LevelManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/camera/LookAt_InDirection.h"
#include "game/level/CanvasManager_.h"
#include "game/level/DirectionalArrowScript.h"
#include "game/level/NumberFormat.h"
#include "game/state/Prefs.h"
#include "game/vehicle/VehicleMenu.h"

namespace stunts {

SKY_REGISTER(LevelManager) {
    t.field("levelState", &LevelManager::levelState);
    t.field("ring", &LevelManager::ring);
    t.field("ringPosition", &LevelManager::ringPosition);
    t.field("ringsobject", &LevelManager::ringsobject);
    t.field("collectedRings", &LevelManager::collectedRings);
    t.field("lastObjMaterial", &LevelManager::lastObjMaterial);
    t.field("winPopUp", &LevelManager::winPopUp);
    t.field("losepopup", &LevelManager::losepopup);
    t.field("timerobj", &LevelManager::timerobj);
    t.field("Timertext", &LevelManager::Timertext);
    t.field("Directional_Arrow", &LevelManager::Directional_Arrow);
    t.field("destructionMode_", &LevelManager::destructionMode_);
    t.field("destructionAmout", &LevelManager::destructionAmout);
    t.field("destructionObj", &LevelManager::destructionObj);
    t.field("destroyedObj", &LevelManager::destroyedObj);
    t.field("speedTrapMode_", &LevelManager::speedTrapMode_);
    t.field("SpeedTrap_Score", &LevelManager::SpeedTrap_Score);
    t.field("speedTrapArray", &LevelManager::speedTrapArray);
    t.field("speedtrap_Target", &LevelManager::speedtrap_Target);
    t.field("speedTrap_Obj", &LevelManager::speedTrap_Obj);
    t.field("speedtrap_score", &LevelManager::speedtrap_score);
    t.field("timeMode", &LevelManager::timeMode);
    t.field("leveltime", &LevelManager::leveltime);
    t.field("ToCtrlUpdate", &LevelManager::ToCtrlUpdate);
    t.field("gameover", &LevelManager::gameover);
    t.field("mirrorpoints", &LevelManager::mirrorpoints);
    t.field("vehicleMenu", &LevelManager::vehicleMenu);
    t.field("vehicleParent_", &LevelManager::vehicleParent_);
    t.field("canvasManager_", &LevelManager::canvasManager_);
    t.field("scorePopup", &LevelManager::scorePopup);
    t.field("scorePopUp_Score", &LevelManager::scorePopUp_Score);
    t.field("Car_", &LevelManager::Car_);
    t.method("IsTaskComplete", &LevelManager::IsTaskComplete);
    t.method("NextRing", &LevelManager::NextRing);
    t.method("IsMirrorPoints", &LevelManager::IsMirrorPoints);
    t.method("TaskFailed", &LevelManager::TaskFailed);
}

namespace {
// These helpers accept null and do nothing or pass it on, so HUD lookups can be chained without
// checks, as in textOf(childOf(panel, 1)).
void show(sky::GameObject* g, bool on) {
    if (g) g->setActive(on);
}
sky::GameObject* childOf(sky::GameObject* g, size_t i) { return g ? g->child(i) : nullptr; }
sky::Text* textOf(sky::GameObject* g) { return g ? g->getComponent<sky::Text>() : nullptr; }
void setText(const sky::Ref<sky::Text>& t, std::string s) {
    if (sky::Text* x = t.get()) x->setText(std::move(s));
}
}  // namespace

// Reverses the course in place, so A, B, C becomes C, B, A. A second call would turn it back.
void LevelManager::IsMirrorPoints() {
    if (mirrorpoints) std::reverse(ringPosition.begin(), ringPosition.end());
}

// The copy has just been made: its rings go down now, so the mission manager's tuning
// that follows sees the finished course.
void LevelManager::awake() {
    // Must come before layOutRings(), which takes positions, names and facing from the order of
    // ringPosition.
    IsMirrorPoints();
    gameover = false;
    if (sky::GameObject* hud = sky::GameObject::findWithTag("Canves")) vehicleMenu = hud->getComponent<VehicleMenu>();
    canvasManager_ = CanvasManager_::instance;
    winPopUp = sky::GameObject::find("LevelComplete PopUp");
    losepopup = sky::GameObject::find("Lose PopUp");
    // May find nothing yet; findCarBodyLater() looks again shortly after start().
    Car_ = sky::GameObject::findWithTag("Car");
    layOutRings();
}

// Every ring copy goes down inactive, its trigger part named by its place in the order.
// A ring faces back along the course (a gate is entered from its front), the start gate
// faces down the course; the respawn and skip turn the car 180 degrees from a gate.
void LevelManager::layOutRings() {
    // A second pass would overwrite the references to the first copies, and onDestroy() could no
    // longer remove them.
    if (laidOut_) return;
    laidOut_ = true;
    ringsobject.assign(ringPosition.size(), nullptr);
    collectedRings = 0;
    if (!ring) {
        sky::Log::warning("LevelManager on " + gameObject().path() + ": no ring template; the course has no rings");
        return;
    }
    const int n = ringCount();
    for (int i = 0; i < n; ++i) {
        sky::GameObject* r = sky::instantiate(*ring);
        r->setActive(false);
        if (sky::GameObject* part = r->child(0)) part->setName(std::to_string(i));
        r->transform().setPosition(ringPosition[i]);
        // Ring 2 looks at ring 1, while ring 0 looks ahead to ring 1. A course of one ring gets
        // its own position, so d is zero and the ring keeps its rotation.
        glm::vec3 toward = i == 0 ? (n > 1 ? ringPosition[1] : ringPosition[0]) : ringPosition[i - 1];
        glm::vec3 d = toward - ringPosition[i];
        // Dropping the height difference keeps the gates upright on slopes.
        d.y = 0;
        if (glm::length(d) > 1e-4f) r->transform().lookAt(ringPosition[i] + d);
        // The last ring is marked as the finish, except in destruction mode, which is won by count
        // and not by reaching a ring.
        if (!destructionMode_ && i == n - 1 && lastObjMaterial)
            if (sky::GameObject* part = r->child(0))
                if (auto* mr = part->getComponent<sky::MeshRenderer>()) mr->sharedMaterial = lastObjMaterial;
        ringsobject[i] = r;
    }
    if (n > 0) ringsobject[0]->setActive(true);
    // Two rings are needed because the spawn direction is the vector from the first to the second.
    if (VehicleMenu* vm = vehicleMenu.get(); vm && n >= 2) {
        vm->spawnPoint = ringPosition[0];
        vm->spawnRot = ringPosition[1] - ringPosition[0];
    }
}

void LevelManager::start() {
    collectedRings = 0;
    Directional_Arrow = sky::GameObject::findObjectOfType<DirectionalArrowScript>();
    // The arrow goes on for every mode first; the destruction branch below switches it off again,
    // so that order matters.
    if (DirectionalArrowScript* arrow = Directional_Arrow.get()) arrow->CheckOnStatus(true);
    CanvasManager_* hud = canvasManager_.get();
    if (timeMode && hud) {
        timerobj = hud->timer_Canvas;
        show(timerobj.get(), true);
        sky::GameObject* label = childOf(timerobj.get(), 1);
        Timertext = textOf(label);
        setText(Timertext, " ");
        show(label, true);
        show(childOf(timerobj.get(), 0), true);
    }
    if (destructionMode_ && hud) {
        if (DirectionalArrowScript* arrow = Directional_Arrow.get()) arrow->CheckOnStatus(false);
        destructionObj = hud->destruction_Canvas;
        show(destructionObj.get(), true);
        show(childOf(destructionObj.get(), 0), true);
        show(childOf(destructionObj.get(), 1), true);
        destroyedObj = textOf(childOf(destructionObj.get(), 1));
        setText(destroyedObj, "");
    }
    if (speedTrapMode_ && hud) {
        if (DirectionalArrowScript* arrow = Directional_Arrow.get()) arrow->gameObject().setActive(true);
        speedTrap_Obj = hud->speedTrap_Canvas;
        show(speedTrap_Obj.get(), true);
        show(childOf(speedTrap_Obj.get(), 0), true);
        show(childOf(speedTrap_Obj.get(), 1), true);
        speedtrap_score = textOf(childOf(speedTrap_Obj.get(), 1));
        // The start gate is not counted as a trap: six rings show "0/5".
        setText(speedtrap_score, std::to_string(collectedRings) + "/" + std::to_string(ringCount() - 1));
        scorePopup = hud->scorePopUp_Canvas;
        if (sky::GameObject* p = scorePopup.get()) {
            p->setActive(true);
            for (size_t i = 0; i < p->childCount(); ++i) p->child(i)->setActive(true);
        }
        scorePopUp_Score = hud->speedTrap_Current;
        setText(hud->speedTrap_Target, formatWhole(speedtrap_Target));
    }
    if (sky::GameObject* car = Car_.get(); car && !ringPosition.empty()) car->transform().setPosition(ringPosition[0]);
    startCoroutine(findCarBodyLater());
}

// Repeats the car lookup 0.05 s later, for a car that was not there in awake(). Until
// vehicleParent_ is set, carSpeedOf() falls back to the rigidbody.
sky::Routine LevelManager::findCarBodyLater() {
    co_await sky::WaitForSeconds(0.05f);
    if (sky::GameObject* car = sky::GameObject::findWithTag("Car")) {
        Car_ = car;
        vehicleParent_ = car->getComponentInChildren<sky::VehicleRoot>();
    }
}

void LevelManager::update() {
    // The clock stops once win() or lose() has set levelState to 0. ToCtrlUpdate latches the
    // moment time runs out, so the timeout is judged once and not every frame.
    if (levelState < 1 || !timeMode || ToCtrlUpdate) return;
    leveltime -= sky::Time::deltaTime();
    if (sky::Text* t = Timertext.get()) {
        // The label stops at zero, although leveltime itself can end slightly below it.
        t->setText(formatWhole(std::max(leveltime, 0.0f), 2));
        t->color = leveltime <= 10 ? sky::Color{1, 0, 0, 1} : sky::Color::white();
    }
    if (leveltime <= 0) {
        ToCtrlUpdate = true;
        IsTaskComplete();
    }
}

// Judges the course after progress or when the clock runs out. Speed trap mode is tested first,
// then destruction mode; a plain course is won when all rings are counted and lost when the time
// is up.
void LevelManager::IsTaskComplete() {
    if (CanvasManager_* hud = canvasManager_.get()) {
        hud->Updateinfo();
        hud->SkipButtonDisable();
    }
    if (speedTrapMode_) {
        // The start gate takes no speed reading; the second ring is the first trap.
        if (collectedRings >= 2) {
            trapStep();
            show(scorePopup.get(), true);
        }
        return;
    }
    if (destructionMode_) {
        setText(destroyedObj, formatWhole(collectedRings, 2) + "/" + std::to_string(destructionAmout));
        destructionStep();
        return;
    }
    if (allCounted()) {
        win();
    } else if (timeMode && leveltime <= 0) {
        sky::Log::debug("Level failed");
        hideTimer();
        lose();
    }
}

// Prefers the vehicle's own speed, then the length of the rigidbody's velocity, and gives 0 with
// neither.
static float carSpeedOf(const sky::Ref<sky::VehicleRoot>& body, const sky::Ref<sky::GameObject>& car) {
    if (sky::VehicleRoot* v = body.get()) return v->speed();
    if (sky::GameObject* c = car.get())
        if (auto* rb = c->getComponent<sky::Rigidbody>()) return glm::length(rb->velocity());
    return 0;
}

// Takes the car's speed at this moment as the reading for the ring just passed. Readings add up
// while time is left, and the total is compared with the target only at the last ring: 90, 100 and
// 120 make 310, which wins against a target of 300.
void LevelManager::trapStep() {
    float v = carSpeedOf(vehicleParent_, Car_) * kMph;
    setText(scorePopUp_Score, formatWhole(SpeedTrap_Score + v));
    if (!allCounted() && leveltime > 0) {
        SpeedTrap_Score += v;
        // Less one for the start gate, so two collected rings out of six show "1/5".
        setText(speedtrap_score, std::to_string(collectedRings - 1) + "/" + std::to_string(ringCount() - 1));
    } else if (allCounted() && leveltime > 0) {
        SpeedTrap_Score += v;
        setText(speedtrap_score, formatWhole(SpeedTrap_Score));
        if (SpeedTrap_Score >= speedtrap_Target) {
            win();
        } else {
            hideTimer();
            lose();
        }
    }
    if (!allCounted() && leveltime <= 0) {
        hideTimer();
        lose();
    }
    speedTrapArray.push_back(v);
    Prefs::addFloat("SpeedTrapScore", SpeedTrap_Score);
}

// collectedRings is the count of destroyed objects here. With 10 wanted, the tenth wins if time is
// left; at any other count the mission goes on until leveltime reaches 0.
void LevelManager::destructionStep() {
    if (collectedRings == destructionAmout) {
        if (leveltime > 0) win();
    } else if (leveltime <= 0) {
        hideTimer();
        lose();
    }
}

void LevelManager::win() {
    // winPending_ covers the delay before the result is shown, when gameover is still false.
    if (gameover || winPending_) return;
    // Stops the clock, so it cannot run out during that delay.
    timeMode = false;
    int level = sky::SceneManager::activeScene().buildIndex() - 2;
    // Keeps the highest level won: build index 7 is level 5, which replaces a stored 3 but leaves
    // an 8.
    if (Prefs::getInt("LevelComplete", 1) <= level) Prefs::setInt("LevelComplete", level);
    levelState = 0;
    winPending_ = true;
    startCoroutine(reportWinLater());
}

// Counts kResultDelay down frame by frame, then asks for the interstitial before telling the HUD.
// The HUD receives this component as the message argument.
sky::Routine LevelManager::reportWinLater() {
    float left = kResultDelay;
    while (left > 0) {
        co_await sky::WaitForEndOfFrame();
        left -= sky::Time::deltaTime();
    }
    if (CanvasManager_* hud = canvasManager_.get()) hud->ShowInterstitial();
    if (sky::SceneManager::activeScene().name() == "Level 1") Prefs::setFloat("Levels", 1.0f);
    sendToHud("LevelComplete", sky::Ref<sky::Component>(this));
}

void LevelManager::lose() {
    sendToHud("GameOver");
    levelState = 0;
    // From here on win() and TaskFailed() return at once.
    gameover = true;
}

// Fails the mission on request, whatever the mode. It is ignored once a result is settled,
// including the wait after a win.
void LevelManager::TaskFailed() {
    if (gameover || winPending_) return;
    hideTimer();
    lose();
}

// Hides the label and the panel's first child but leaves the timer canvas itself active; start()
// switches on all three.
void LevelManager::hideTimer() {
    if (sky::Text* t = Timertext.get()) t->gameObject().setActive(false);
    show(childOf(timerobj.get(), 0), false);
}

// The message goes to the object that holds CanvasManager_, looked for first on the tagged object
// and then below it. If neither has one, the tagged object still gets the message. The tag must
// match this spelling exactly.
void LevelManager::sendToHud(const char* method, const sky::Arg& arg) {
    sky::GameObject* hud = sky::GameObject::findWithTag("Canves");
    if (!hud) {
        sky::Log::warning(std::string("LevelManager: no object tagged \"Canves\" to send ") + method + " to");
        return;
    }
    // The HUD controller sits on the tagged object or, in the shared HUD, on its canvas.
    if (!hud->getComponent<CanvasManager_>())
        if (auto* inner = hud->getComponentInChildren<CanvasManager_>(true)) {
            inner->gameObject().sendMessage(method, arg);
            return;
        }
    hud->sendMessage(method, arg);
}

// collectedRings doubles as the index of the next ring: after three rings, ring 3 comes up and
// ring 2 goes down. Once all are collected there is no next ring and nothing changes.
void LevelManager::NextRing() {
    int k = collectedRings;
    if (k >= ringCount() || k < 0) return;
    sky::GameObject* next = k < (int)ringsobject.size() ? ringsobject[k].get() : nullptr;
    if (speedTrapMode_ && next) {
        if (sky::GameObject* car = sky::GameObject::findWithTag("Car")) {
            glm::vec3 at = car->transform().position();
            // Turns the trap toward the car; if both stand at the same spot there is no direction
            // to look in.
            if (glm::length(at - next->transform().position()) > 1e-4f) next->transform().lookAt(at);
            // This tag is what DirectionalArrowScript::update() searches for.
            next->setTag("PickUp");
            auto* look = next->getComponent<LookAt_InDirection>();
            // An existing component is reused, so repeated calls do not stack copies on the ring.
            if (!look) look = next->addComponent<LookAt_InDirection>();
            look->target = &car->transform();
        }
    }
    if (next)
        if (DirectionalArrowScript* arrow = Directional_Arrow.get()) arrow->Target = &next->transform();
    if (k >= 1 && k - 1 < (int)ringsobject.size())
        if (sky::GameObject* passed = ringsobject[k - 1].get()) passed->setActive(false);
    if (next) next->setActive(true);
}

// The ring copies are separate objects made in layOutRings() and are not parented to this one
// there, so they are destroyed here with the course.
void LevelManager::onDestroy() {
    for (auto& r : ringsobject)
        if (sky::GameObject* g = r.get()) sky::destroy(*g);
    ringsobject.clear();
}

}  // namespace stunts
