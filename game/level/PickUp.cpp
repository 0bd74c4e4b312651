#include "game/level/PickUp.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/level/LevelManager.h"
#include "game/level/TriggerCar.h"
#include "game/state/Prefs.h"
#include "game/vehicle/SoundAtCamera.h"

namespace stunts {

SKY_REGISTER(PickUp) {
    t.field("_LevelManager", &PickUp::_LevelManager);
    t.field("_audio", &PickUp::_audio);
}

LevelManager* runningCourse() {
    sky::GameObject* g = sky::GameObject::findWithTag("LevelManager");
    return g ? g->getComponent<LevelManager>() : nullptr;
}

// The ring template is stored inactive, so this runs once the course has named the part.
void PickUp::onEnable() {
    if (woken_) return;
    woken_ = true;
    _audio = getComponent<sky::AudioSource>();
    if (gameObject().name() == "0") {
        gameObject().setTag("PickUp");
        if (sky::AudioSource* a = _audio.get()) a->mute = true;
    }
    _LevelManager = runningCourse();
}

void PickUp::onTriggerEnter(sky::Collider& other) {
    if (!carRootOf(other)) return;
    if (!_LevelManager) _LevelManager = runningCourse();
    LevelManager* lm = _LevelManager.get();
    if (!lm) return;
    const std::string& name = gameObject().name();
    if (name != std::to_string(lm->collectedRings) && !lm->destructionMode_) return;
    if (name != "0") playSoundAtCamera("RingSound");
    lm->collectedRings += 1;
    lm->IsTaskComplete();
    lm->NextRing();
    if (sky::GameObject* root = gameObject().root()) root->setActive(false);
    Prefs::addFloat("CollectCheckpoint", 1.0f);
}

}  // namespace stunts
