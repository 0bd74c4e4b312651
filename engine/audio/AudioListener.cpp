/*
 * Keeps the global volume and pause, and enters or removes each listener in the AudioSystem as it
 * is enabled or disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Reflect.h"

namespace sky {

SKY_REGISTER(AudioListener) {}

void AudioListener::setVolume(float v) {
    // NaN is the one value unequal to itself; it becomes 0 here.
    volume_ = v < 0.0f || v != v ? 0.0f : (v > 1.0f ? 1.0f : v);
    if (auto* a = AudioSystem::instance()) a->refreshAll();
}

void AudioListener::setPaused(bool p) { paused_ = p; }

void AudioListener::resetGlobals() {
    volume_ = 1.0f;
    paused_ = false;
}

void AudioListener::onEnable() {
    if (auto* a = AudioSystem::instance()) a->addListener(*this);
}

void AudioListener::onDisable() {
    if (auto* a = AudioSystem::instance()) a->removeListener(*this);
}

}  // namespace sky
