#pragma once
// The finish: when the car reaches it the crowd cheers, an interstitial is asked for, and
// 2 s later the level-complete popup (or, in the first-run level, the welcome end panel)
// comes up. It fires once.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class GameManager;

class EndPoint : public sky::Component {
    SKY_TYPE(EndPoint, sky::Component)

public:
    static constexpr float kResultDelay = 2.0f;

    sky::Ref<GameManager> gameManager_;

    void start() override;
    void onTriggerEnter(sky::Collider& other) override;
    bool reached() const { return fired_; }

private:
    sky::Routine showResultLater();
    bool fired_ = false;  // several colliders of the car can enter in one step
};

}  // namespace stunts
