#pragma once
// A pop-up launch pad: rises (its box collider on, so a car that drives onto it gets a
// kick), switches the collider off at the top, sinks, rests, and starts again, for as long
// as it lives. Each step is taken at the end of a frame.
#include "engine/core/Component.h"

namespace stunts {

class box_out : public sky::Component {
    SKY_TYPE(box_out, sky::Component)

public:
    static constexpr float kTop = 1.0f, kBottom = 0.036f, kSunk = 0.06f;
    static constexpr float kKick = 140.0f;  // newtons, straight up

    float launchSpeed = 0;    // local units per second up
    float compressSpeed = 0;  // local units per second down
    float frequency = 0;      // seconds of rest at the bottom

    void start() override;
    void onTriggerEnter(sky::Collider& other) override;

private:
    sky::Routine cycle();
};

}  // namespace stunts
