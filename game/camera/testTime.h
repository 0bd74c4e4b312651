#pragma once
// A tuning aid: holds the game's time scale at a set value every frame, pausing included.
#include "engine/core/Component.h"

namespace stunts {

class testTime : public sky::Component {
    SKY_TYPE(testTime, sky::Component)

public:
    float time = 1;

    void update() override;
};

}  // namespace stunts
