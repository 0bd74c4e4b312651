#pragma once
// A fail zone under the track. The car that falls in is hidden 0.5 s later and the level
// decides between the revive offer and failure; the zone then takes the next fall.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class GameManager;

class LevelStatus : public sky::Component {
    SKY_TYPE(LevelStatus, sky::Component)

public:
    static constexpr float kDisableDelay = 0.5f;

    bool isTriggered = false;
    sky::Ref<sky::GameObject> car_;
    sky::Ref<GameManager> gameManager_;

    void start() override;
    void onTriggerEnter(sky::Collider& other) override;
    void DisableCar();
};

}  // namespace stunts
