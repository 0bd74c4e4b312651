#pragma once
// A block that drops: 3 s after something first hits it, it gets a rigid body and falls
// (and can be pushed) from then on.
#include "engine/core/Component.h"

namespace stunts {

class DelayedMoveBox : public sky::Component {
    SKY_TYPE(DelayedMoveBox, sky::Component)

public:
    static constexpr float kDelay = 3.0f;

    void onCollisionEnter(const sky::Collision& collision) override;
    // Waits, then lets the block fall; an object holds one rigid body, so a second does nothing.
    sky::Routine Move_();
};

}  // namespace stunts
