/*
 * Latches on the first car collider to enter, calls ResumeLevel on the game manager found at
 * start, and leaves a delayed call to hide the car and release the latch.
 */
#include "game/level/LevelStatus.h"

#include "engine/core/Reflect.h"
#include "game/level/GameManager.h"
#include "game/level/GameManagerLookup.h"
#include "game/level/TriggerCar.h"

namespace stunts {

SKY_REGISTER(LevelStatus) {
    t.field("isTriggered", &LevelStatus::isTriggered);
    t.field("car_", &LevelStatus::car_);
    t.field("gameManager_", &LevelStatus::gameManager_);
    t.method("DisableCar", &LevelStatus::DisableCar);
}

void LevelStatus::start() { gameManager_ = findGameManager(); }

void LevelStatus::onTriggerEnter(sky::Collider& other) {
    // Further colliders of the same car that enter during the delay are ignored, so one fall calls
    // ResumeLevel once.
    if (isTriggered) return;
    sky::GameObject* car = carRootOf(other);
    if (!car) return;
    car_ = car;
    invoke("DisableCar", kDisableDelay);
    isTriggered = true;
    if (GameManager* gm = gameManager_.get()) gm->ResumeLevel();
}

void LevelStatus::DisableCar() {
    if (sky::GameObject* car = car_.get()) car->setActive(false);
    isTriggered = false;
}

}  // namespace stunts
