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
    t.field("startClip", &CarAudio::startClip);
    t.field("crashClip", &CarAudio::crashClip);
    t.field("idlePitch", &CarAudio::idlePitch);
    t.field("maxPitch", &CarAudio::maxPitch);
    t.field("skidStart", &CarAudio::skidStart);
    t.field("skidFull", &CarAudio::skidFull);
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
        e->pitch = idlePitch + (maxPitch - idlePitch) * revs;
        e->volume = frozen ? 0.0f : 0.45f + 0.4f * throttle;
    }
    if (sky::AudioSource* s = skidSource.get()) {
        float slip = 0;
        for (sky::Wheel* w : car->wheels())
            if (w->grounded()) slip = std::max(slip, std::abs(w->sidewaysSlip()));
        float loud = std::clamp((slip - skidStart) / std::max(0.1f, skidFull - skidStart), 0.0f, 1.0f);
        s->volume = frozen ? 0.0f : loud;
    }
    if (sky::AudioSource* b = boostSource.get()) {
        sky::Motor* m = motor_.get();
        float want = !frozen && m && m->boosting() ? 1.0f : 0.0f;
        b->volume += (want - b->volume) * std::min(1.0f, sky::Time::unscaledDeltaTime() * 8.0f);
    }
    bool crashing = car->crashing();
    if (crashing && !wasCrashing_ && crashClip)
        if (sky::AudioSource* e = engineSource.get()) e->playOneShot(crashClip);
    wasCrashing_ = crashing;
}

}  // namespace stunts
