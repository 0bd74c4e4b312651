/*
 * Plays a one-shot click on the AudioSource found beside it on enabling; with no source or no clip
 * set, the call does nothing.
 */
#include "game/audio/GameSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"

namespace stunts {

SKY_REGISTER(GameSounds) {
    t.field("cilckSound", &GameSounds::cilckSound);
    t.field("audio_", &GameSounds::audio_);
    t.method("PlayClickSound", &GameSounds::PlayClickSound);
}

void GameSounds::onEnable() { audio_ = getComponent<sky::AudioSource>(); }

void GameSounds::PlayClickSound() {
    if (sky::AudioSource* a = audio_.get(); a && cilckSound) a->playOneShot(cilckSound);
}

}  // namespace stunts
