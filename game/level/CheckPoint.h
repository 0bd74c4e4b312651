#pragma once
// A checkpoint gate (on the checkpoint template): the first time the car passes it the
// level's count goes up by one, the coin sound plays and the gate goes away.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class GameManager;

class CheckPoint : public sky::Component {
    SKY_TYPE(CheckPoint, sky::Component)

public:
    sky::Ref<GameManager> gameManager_;
    bool isTriggered = false;

    void start() override;
    void onTriggerEnter(sky::Collider& other) override;
};

}  // namespace stunts
