/*
 * Sets the volume and pitch of the car's looping sounds on each update from the state of the car,
 * its motor and its wheels, and plays single clips for the engine start and for crashes. start()
 * finds the car and motor first; without a car, update() does nothing. Each source is optional.
 */
#include "game/vehicle/CarAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/vehicle/Motor.h"
#include "engine/vehicle/VehicleRoot.h"
#include "engine/vehicle/Wheel.h"

namespace stunts {

SKY_REGISTER(CarAudio) {
    t.field("engineSource", &CarAudio::engineSource);
    t.field("skidSource", &CarAudio::skidSource);
    t.field("boostSource", &CarAudio::boostSource);
    t.field("wheelSource", &CarAudio::wheelSource);
    t.field("crashSource", &CarAudio::crashSource);
    t.field("glassSource", &CarAudio::glassSource);
    t.field("startClip", &CarAudio::startClip);
    t.field("crashClip", &CarAudio::crashClip);
    t.field("idlePitch", &CarAudio::idlePitch);
    t.field("maxPitch", &CarAudio::maxPitch);
    t.field("skidStart", &CarAudio::skidStart);
    t.field("skidFull", &CarAudio::skidFull);
    t.field("glassCrash", &CarAudio::glassCrash);
}

void CarAudio::start() {
    car_ = getComponent<sky::VehicleRoot>();
    motor_ = getComponentInChildren<sky::Motor>();
    if (sky::AudioSource* e = engineSource.get(); e && startClip) e->playOneShot(startClip, 0.8f);
}

void CarAudio::update() {
    sky::VehicleRoot* car = car_.get();
    if (!car) return;
    bool frozen = sky::Time::timeScale() == 0;
    if (sky::AudioSource* e = engineSource.get()) {
        float revs = 0, throttle = car->throttle();
        if (sky::Motor* m = motor_.get(); m && m->maxRpm > 0) revs = std::clamp(m->rpm() / m->maxRpm, 0.0f, 1.0f);
        // With the default pitches, half revs give 0.6 + 1.3 x 0.5 = 1.25. Without a motor or a
        // maximum rpm, revs stay 0 and the note idles.
        e->pitch = idlePitch + (maxPitch - idlePitch) * revs;
        e->volume = frozen ? 0.0f : 0.45f + 0.4f * throttle;
    }
    if (sky::AudioSource* s = skidSource.get()) {
        float slip = 0;
        for (sky::Wheel* w : car->wheels())
            if (w->grounded()) slip = std::max(slip, std::abs(w->sidewaysSlip()));
        // The grounded wheel that slides most sets the level: by default 4.5 m/s gives 2.5 / 5 =
        // 0.5. The floor of 0.1 avoids dividing by zero when both limits are equal.
        float loud = std::clamp((slip - skidStart) / std::max(0.1f, skidFull - skidStart), 0.0f, 1.0f);
        s->volume = frozen ? 0.0f : loud;
    }
    if (sky::AudioSource* b = boostSource.get()) {
        sky::Motor* m = motor_.get();
        float want = !frozen && m && m->boosting() ? 1.0f : 0.0f;
        // Eases towards the target in unscaled time, so the roar still fades out while the level
        // is frozen. The cap of 1 keeps a long frame from overshooting.
        b->volume += (want - b->volume) * std::min(1.0f, sky::Time::unscaledDeltaTime() * 8.0f);
    }
    if (sky::AudioSource* w = wheelSource.get()) {
        bool rolling = !frozen && car->groundedWheels() > 0;
        w->volume = rolling ? std::clamp(car->speed() / 30.0f, 0.0f, 1.0f) * 0.6f : 0.0f;
        w->pitch = 0.8f + std::clamp(car->speed() / 40.0f, 0.0f, 1.0f) * 0.6f;
    }
    bool crashing = car->crashing();
    // Only the change into crashing plays the sound; otherwise it would start again on every
    // update of the same crash.
    if (crashing && !wasCrashing_) playCrash(*car);
    wasCrashing_ = crashing;
}

// A hit at the crash speed is heard at half strength, one twice as hard at full; the
// hardest ones break glass too.
void CarAudio::playCrash(const sky::VehicleRoot& car) {
    // Strength 1 gives 0.25 + 0.375 = 0.625 and strength 2 gives 1.0, the cap. A crash speed of
    // zero counts as strength 1.
    float strength = car.crashSpeed > 0 ? car.lastCrashSpeed() / car.crashSpeed : 1.0f;
    float loud = std::clamp(0.25f + 0.375f * strength, 0.25f, 1.0f);
    if (sky::AudioSource* c = crashSource.get(); c && c->clip) c->playOneShot(c->clip, loud);
    else if (sky::AudioSource* e = engineSource.get(); e && crashClip) e->playOneShot(crashClip, loud);
    if (sky::AudioSource* g = glassSource.get(); g && g->clip && strength >= glassCrash) g->playOneShot(g->clip, loud);
}

}  // namespace stunts
