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
    std::shared_ptr<sky::AudioClip> startClip;
    std::shared_ptr<sky::AudioClip> crashClip;
    float idlePitch = 0.6f;
    float maxPitch = 1.9f;
    float skidStart = 2.0f;   // m/s of sideways slip where the screech begins
    float skidFull = 7.0f;    // and where it is loudest

    void start() override;
    void update() override;

private:
    sky::Ref<sky::VehicleRoot> car_;
    sky::Ref<sky::Motor> motor_;
    bool wasCrashing_ = false;
};

}  // namespace stunts
