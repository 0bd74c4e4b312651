#pragma once
// A checkpoint pillar: stretched up to whatever is above it (at most 250 units) as the
// level loads, then its width grows from `initscale` to `finalScale` over one second of
// frames.
#include "engine/core/Component.h"

namespace stunts {

class ChangeScaleWithRay : public sky::Component {
    SKY_TYPE(ChangeScaleWithRay, sky::Component)

public:
    static constexpr float kReach = 250.0f;

    float ScaleToSet = kReach;
    float initscale = 0;
    float finalScale = 0;

    void start() override;

private:
    sky::Routine widen();
};

}  // namespace stunts
