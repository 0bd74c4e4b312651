/*
 * Counts a gate once for the car, using the shared GameManager count that the progress line also
 * reads.
 */
#include "game/level/CheckPoint.h"

#include "engine/core/Reflect.h"
#include "game/level/GameManager.h"
#include "game/level/GameManagerLookup.h"
#include "game/level/TriggerCar.h"

namespace stunts {

SKY_REGISTER(CheckPoint) {
    t.field("gameManager_", &CheckPoint::gameManager_);
    t.field("isTriggered", &CheckPoint::isTriggered);
}

void CheckPoint::start() { gameManager_ = findGameManager(); }

void CheckPoint::onTriggerEnter(sky::Collider& other) {
    // Colliders that carRootOf does not link to a car are ignored, and the flag stops a second
    // collider of the same car from counting again.
    if (isTriggered || !carRootOf(other)) return;
    ++GameManager::checkPointCount;
    isTriggered = true;
    if (GameManager* gm = gameManager_.get()) gm->PlayCoinSound();
    gameObject().setActive(false);
}

}  // namespace stunts
