#pragma once
// A gift on the map: it spins, and the player's car driving through it picks it up once:
// gems paid, the gift's key stored so it never comes back, a pick-up notice and sound.
#include "engine/core/Component.h"

namespace sky {
class Collider;
}

namespace stunts {

class RandomboxCollect : public sky::Component {
    SKY_TYPE(RandomboxCollect, sky::Component)

public:
    bool isTriggered = false;  // picked up: a second collider of the same contact pays nothing
    int rewardCash = 5;        // gems
    float smooth = 90;         // spin, degrees per second about the local Z axis

    void update() override;
    void onTriggerEnter(sky::Collider& other) override;
};

}  // namespace stunts
