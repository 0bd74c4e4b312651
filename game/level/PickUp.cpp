/*
 * Turns a car entering a ring into a count on the running course. The trigger finds the course by
 * tag and passes its own object name to countTarget, which decides whether that name is due; only
 * then is the ring hidden and the checkpoint total raised.
 */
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
    // The course may not have been found when the part was enabled, so the lookup is repeated
    // here.
    if (!_LevelManager) _LevelManager = runningCourse();
    LevelManager* lm = _LevelManager.get();
    if (!lm) return;
    if (!countTarget(*lm, gameObject().name())) return;
    if (sky::GameObject* root = gameObject().root()) root->setActive(false);
    Prefs::addFloat("CollectCheckpoint", 1.0f);
}

bool countTarget(LevelManager& course, const std::string& targetName) {
    // With collectedRings at 3 only the target named "3" counts; in a destruction task the name
    // does not matter.
    if (targetName != std::to_string(course.collectedRings) && !course.destructionMode_) return false;
    if (targetName != "0") playSoundAtCamera("RingSound");
    // Raised before the two calls below, so both work with the new count.
    course.collectedRings += 1;
    course.IsTaskComplete();
    course.NextRing();
    return true;
}

}  // namespace stunts
