/*
 * The component side of sound playback. A source holds settings and forwards its calls to the
 * AudioSystem, which owns the voices; playing state and position are therefore looked up there
 * rather than stored here. Without an AudioSystem the calls do nothing and the queries report
 * silence.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace sky {

SKY_REGISTER(AudioSource) {
    t.field("clip", &AudioSource::clip);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("loop", &AudioSource::loop);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("mute", &AudioSource::mute);
    t.field("spatialBlend", &AudioSource::spatialBlend);
    t.field("minDistance", &AudioSource::minDistance);
    t.field("maxDistance", &AudioSource::maxDistance);
    t.method("play", &AudioSource::play);
    t.method("stop", &AudioSource::stop);
    t.method("pause", &AudioSource::pause);
    t.method("unPause", &AudioSource::unPause);
}

// Guards the calls that start sound. A disabled source logs a warning, while a destroyed one or a
// missing audio system fails quietly.
bool AudioSource::canPlay(const char* what) const {
    if (destroyed()) return false;
    if (!enabled() || !gameObject().activeInHierarchy()) {
        Log::warning(std::string("Audio: cannot ") + what + " on the disabled audio source of " + gameObject().path());
        return false;
    }
    return AudioSystem::instance() != nullptr;
}

void AudioSource::play() {
    if (!canPlay("play")) return;
    AudioSystem::instance()->play(*this, startTime_);
    // The start offset serves one play only; the next begins at 0 unless setTime is called again.
    startTime_ = 0.0f;
}

void AudioSource::stop() {
    if (auto* a = AudioSystem::instance()) a->stop(*this);
}

void AudioSource::pause() {
    if (auto* a = AudioSystem::instance()) a->setPaused(*this, true);
}

void AudioSource::unPause() {
    if (auto* a = AudioSystem::instance()) a->setPaused(*this, false);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !canPlay("play a one shot")) return;
    AudioSystem::instance()->playOneShot(*this, oneShot, volumeScale);
}

bool AudioSource::isPlaying() const {
    auto* a = AudioSystem::instance();
    return a && a->isPlaying(*this);
}

bool AudioSource::isPaused() const {
    auto* a = AudioSystem::instance();
    return a && a->isPaused(*this);
}

float AudioSource::time() const {
    auto* a = AudioSystem::instance();
    const AudioVoice* v = a ? a->mainVoice(*this) : nullptr;
    return v ? (float)v->time : 0.0f;
}

void AudioSource::setTime(float seconds) {
    auto* a = AudioSystem::instance();
    // With a clip voice present, even a paused one, this moves that voice. Otherwise the time is
    // kept for the next play(), with negatives raised to 0; the upper limit is applied there, once
    // the clip is known.
    if (a && a->mainVoice(*this)) a->seek(*this, seconds);
    else startTime_ = seconds < 0 ? 0 : seconds;
}

AudioSource* AudioSource::playClipAtPoint(const std::shared_ptr<AudioClip>& clip, const glm::vec3& position,
                                          float volume) {
    if (!clip) return nullptr;
    GameObject* g = createGameObject("One shot audio");
    g->transform().setPosition(position);
    auto* s = g->addComponent<AudioSource>();
    s->clip = clip;
    s->spatialBlend = 1.0f;
    s->volume = volume;
    // Set before play() so that the audio system can destroy the object when its last voice ends.
    s->destroyWhenDone_ = true;
    s->play();
    // If no voice was started, none will ever end to trigger that clean-up, so the object is
    // destroyed here.
    if (!s->isPlaying()) destroy(*g);  // nothing to wait for
    return s;
}

void AudioSource::onEnable() {
    // A source enabled before its clip is assigned starts nothing; assigning the clip later does
    // not start it either.
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

}  // namespace sky
