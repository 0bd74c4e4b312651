/*
 * Turns the car's arrival at the finish into one delayed result call on the GameManager. The
 * trigger latches itself, starts the delay and cheers at once; the coroutine then picks the ending
 * from isWelcomeLevel.
 */
#include "game/level/EndPoint.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "game/level/CanvasManager_.h"
#include "game/level/GameManager.h"
#include "game/level/GameManagerLookup.h"
#include "game/level/TriggerCar.h"
#include "game/vehicle/SoundAtCamera.h"

namespace stunts {

SKY_REGISTER(EndPoint) { t.field("gameManager_", &EndPoint::gameManager_); }

void EndPoint::start() { gameManager_ = findGameManager(); }

void EndPoint::onTriggerEnter(sky::Collider& other) {
    // A collider that belongs to no car leaves the finish armed.
    if (fired_ || !carRootOf(other)) return;
    fired_ = true;
    startCoroutine(showResultLater());
    playSoundAtCamera("Audience applauding");
    if (auto* box = getComponent<sky::BoxCollider>()) box->setEnabled(false);
    GameManager* gm = gameManager_.get();
    if (gm && !gm->isWelcomeLevel) {
        if (CanvasManager_* hud = CanvasManager_::instance.get()) hud->ShowInterstitial();
    }
}

sky::Routine EndPoint::showResultLater() {
    co_await sky::WaitForSeconds(kResultDelay);
    // The reference is read again after the wait, because the manager may have been destroyed in
    // those two seconds.
    GameManager* gm = gameManager_.get();
    if (!gm) {
        sky::Log::error("EndPoint: no GameManager to finish the level");
        co_return;
    }
    if (gm->isWelcomeLevel) gm->WelomeLevelCompleted();
    else gm->LevelComplete();
}

}  // namespace stunts
