/*
 * Sets the mute flag on the audio sources of the linked objects, with both public switches going
 * through setMuted(). On start, a "Sound" preference of exactly 1 unmutes, and any other number
 * mutes. Neither switch writes the preference back.
 */
#include "game/audio/CarSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(CarSound) {
    t.field("tirescreech", &CarSound::tirescreech);
    t.field("wheelsnd", &CarSound::wheelsnd);
    t.field("crashsnd", &CarSound::crashsnd);
    t.field("boostsnd", &CarSound::boostsnd);
    t.field("glassbreaksnd", &CarSound::glassbreaksnd);
    t.field("engine", &CarSound::engine);
    t.method("SoundON", &CarSound::SoundON);
    t.method("SoundOff", &CarSound::SoundOff);
}

void CarSound::start() {
    if (Prefs::getInt("Sound", 1) == 1) SoundON();
    else SoundOff();
}

void CarSound::SoundON() { setMuted(false); }
void CarSound::SoundOff() { setMuted(true); }

void CarSound::setMuted(bool muted) {
    // An empty reference, or an object without an AudioSource, is skipped, so a car may lack some
    // of these sounds.
    for (const auto* o : {&tirescreech, &wheelsnd, &crashsnd, &boostsnd, &glassbreaksnd, &engine})
        if (sky::GameObject* g = o->get())
            if (auto* s = g->getComponent<sky::AudioSource>()) s->mute = muted;
}

}  // namespace stunts
