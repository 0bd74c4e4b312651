#pragma once
// A push pad: whatever enters it is pushed once along the pad's backward direction.
#include "engine/core/Component.h"

namespace stunts {

class SpingBox : public sky::Component {
    SKY_TYPE(SpingBox, sky::Component)

public:
    float thrust = 0;  // newtons over one physics step

    void onTriggerEnter(sky::Collider& other) override;
};

}  // namespace stunts
