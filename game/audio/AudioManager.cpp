#include "game/audio/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"

namespace stunts {

SKY_REGISTER(AudioManager) {
    t.field("firstClip", &AudioManager::firstClip);
    t.field("secondClip", &AudioManager::secondClip);
    t.field("audio", &AudioManager::audio);
}

void AudioManager::start() {
    audio = getComponent<sky::AudioSource>();
    startCoroutine(playIntroThenLoop());
}

sky::Routine AudioManager::playIntroThenLoop() {
    sky::AudioSource* a = audio.get();
    if (!a) co_return;
    a->loop = true;
    a->clip = firstClip;
    a->play();
    // Scaled time, like the rest of the level: a paused level holds the engine at its intro.
    co_await sky::WaitForSeconds{firstClip ? firstClip->length() : 0.0f};
    a = audio.get();
    if (!a) co_return;
    a->clip = secondClip;
    a->play();
}

}  // namespace stunts
