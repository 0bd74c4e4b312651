#pragma once
// The car's sounds: the engine note follows the revs and the throttle, the tyres screech
// when they slide, the boost roars while it burns, a crash thumps, and the engine starts
// when the car appears. The car falls silent while the level is frozen.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class AudioClip;
class AudioSource;
class Motor;
class VehicleRoot;
}  // namespace sky

namespace stunts {

class CarAudio : public sky::Component {
    SKY_TYPE(CarAudio, sky::Component)

public:
    sky::Ref<sky::AudioSource> engineSource;  // looping engine note
    sky::Ref<sky::AudioSource> skidSource;    // looping tyre screech
    sky::Ref<sky::AudioSource> boostSource;   // looping boost roar
    sky::Ref<sky::AudioSource> wheelSource;   // looping tyre roll, louder with speed
    sky::Ref<sky::AudioSource> crashSource;   // the crash, as loud as the hit was hard
    sky::Ref<sky::AudioSource> glassSource;   // breaking glass on the hardest hits
    std::shared_ptr<sky::AudioClip> startClip;
    std::shared_ptr<sky::AudioClip> crashClip;
    float idlePitch = 0.6f;
    float maxPitch = 1.9f;
    float skidStart = 2.0f;   // m/s of sideways slip where the screech begins
    float skidFull = 7.0f;    // and where it is loudest
    float glassCrash = 2.0f;  // hits this many times the crash speed also break glass

    void start() override;
    void update() override;

private:
    void playCrash(const sky::VehicleRoot& car);
    sky::Ref<sky::VehicleRoot> car_;
    sky::Ref<sky::Motor> motor_;
    bool wasCrashing_ = false;
};

}  // namespace stunts
