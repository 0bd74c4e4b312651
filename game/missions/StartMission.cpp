/*
 * Opens a mission's popup through the MissionManager on the parent object when the car enters the
 * marker's trigger, and closes it when the car leaves. Both handlers share isTriggered_, so a
 * second enter or a second exit in a row does nothing. Apart from that, a repeating check shows or
 * hides the marker's sign by distance.
 */
#include "game/missions/StartMission.h"

#include <charconv>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/frontend/FadeEffect.h"
#include "game/level/CanvasManager_.h"
#include "game/level/TriggerCar.h"
#include "game/missions/MissionManager.h"

namespace stunts {

SKY_REGISTER(StartMission) {
    t.field("car_", &StartMission::car_);
    t.field("missionManager_", &StartMission::missionManager_);
    t.field("canvasManager_", &StartMission::canvasManager_);
    t.field("isTriggered_", &StartMission::isTriggered_);
    t.method("RangeCheck", &StartMission::RangeCheck);
}

// The whole name must be digits that fit an int: "12" gives 12, while "", "3a", "-1" and a number
// too large all give -1.
int StartMission::missionIndexOf(const std::string& name) {
    int v = -1;
    const char* end = name.data() + name.size();
    auto [p, ec] = std::from_chars(name.data(), end, v);
    if (name.empty() || ec != std::errc() || p != end || v < 0) return -1;
    return v;
}

void StartMission::start() {
    if (sky::GameObject* up = gameObject().parent()) missionManager_ = up->getComponent<MissionManager>();
    if (sky::GameObject* canvas = sky::GameObject::find("Canvas")) canvasManager_ = canvas->getComponent<CanvasManager_>();
    invokeRepeating("RangeCheck", kFirstCheck, kCheckEvery);
}

// The markers are switched off while a mission runs and the car drives away unseen; a
// marker left marked as holding the car would never open its popup again.
void StartMission::onDisable() { isTriggered_ = false; }

void StartMission::RangeCheck() {
    // Searched for again while there is no car, so one that appears late is still found.
    if (!car_) car_ = sky::GameObject::findWithTag("Car");
    sky::GameObject* sign = gameObject().child(0);
    sky::GameObject* car = car_.get();
    if (!sign || !car) return;
    float d = glm::length(car->transform().position() - transform().position());
    // Only the child is switched; this object stays active, so the check can bring the sign back.
    sign->setActive(d <= kSignRange);
}

void StartMission::fade(bool in) {
    CanvasManager_* hud = canvasManager_.get();
    FadeEffect* f = hud ? hud->fadeEffect.get() : nullptr;
    if (!f) return;
    if (in) f->FadeIn_anim();
    else f->FadeOut_anim();
}

void StartMission::onTriggerEnter(sky::Collider& other) {
    if (!carRootOf(other) || isTriggered_) return;
    // Set before the name is read, so a badly named marker warns once a visit rather than for each
    // car collider.
    isTriggered_ = true;
    int index = missionIndexOf(gameObject().name());
    if (index < 0) {
        sky::Log::warning("StartMission: marker \"" + gameObject().name() + "\" is not named by a mission index");
        return;
    }
    if (MissionManager* m = missionManager_.get()) m->MissionPopupInit(index);
    fade(true);
}

void StartMission::onTriggerExit(sky::Collider& other) {
    if (!carRootOf(other) || !isTriggered_) return;
    isTriggered_ = false;
    fade(false);
    if (MissionManager* m = missionManager_.get()) m->MissionPopupDisable();
}

}  // namespace stunts
