#pragma once
// The speed-trap popup: each time it is shown it stays 2 s, plays its closing
// animation and hides itself 1.5 s later.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Animation;
}

namespace stunts {

class ScorePopUp : public sky::Component {
    SKY_TYPE(ScorePopUp, sky::Component)

public:
    static constexpr float kShown = 2.0f;
    static constexpr float kClosing = 1.5f;

    sky::Ref<sky::Animation> anim_;

    void start() override;
    void onEnable() override;
    sky::Routine ScorePopUp_();
};

}  // namespace stunts
