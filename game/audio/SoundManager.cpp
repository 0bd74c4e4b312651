/*
 * Finds a scene's audio sources on start and plays the coin effect as a one-shot on the object's
 * own source, leaving the music source alone.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace stunts {

SKY_REGISTER(SoundManager) {
    t.field("bgAudioSource", &SoundManager::bgAudioSource);
    t.field("coinSound", &SoundManager::coinSound);
    t.field("audio_", &SoundManager::audio_);
    t.method("PlayCoinSound", &SoundManager::PlayCoinSound);
}

// Gives null when the camera object or its source is missing, so a caller must check the result.
sky::AudioSource* SoundManager::findMusicSource() {
    sky::GameObject* cam = sky::GameObject::find("DriveCamera");
    return cam ? cam->getComponent<sky::AudioSource>() : nullptr;
}

void SoundManager::start() {
    if (!bgAudioSource) bgAudioSource = findMusicSource();
    audio_ = getComponent<sky::AudioSource>();
}

void SoundManager::PlayCoinSound() {
    if (sky::AudioSource* a = audio_.get(); a && coinSound) a->playOneShot(coinSound);
}

}  // namespace stunts
