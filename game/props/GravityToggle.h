#pragma once
// A one-shot gravity flip zone: the first time the car drives into it, the world's
// vertical gravity turns over and the follow camera goes under the car (when gravity now
// points up) or back to its own place (when it points down again).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Collider;
}

namespace stunts {

class CameraChange;

class GravityToggle : public sky::Component {
    SKY_TYPE(GravityToggle, sky::Component)

public:
    bool isTriggered = false;
    sky::Ref<CameraChange> camChange;

    void start() override;
    void onTriggerEnter(sky::Collider& other) override;
};

// Sets the vertical gravity for a car on top of the road (false) or on its underside
// (true), keeping its strength, and moves the follow camera to match. Nothing changes when
// gravity already points that way. For putting a car back on the course.
void holdCarOnUnderside(bool underside);

// Arms every gravity zone of the scene again. A revive takes the car back to a gate with
// the gravity that holds there; a zone it had already fired beyond that gate must fire
// again, or the car would meet the loop with the wrong gravity and fall off every time.
void rearmGravityZones();

}  // namespace stunts
