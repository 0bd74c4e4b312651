#pragma once
// Glides a camera to a spot (the next car in the showroom), then hands over to the orbit
// controller there.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class GameObject;
}

namespace stunts {

class SmoothCamMovement : public sky::Component {
    SKY_TYPE(SmoothCamMovement, sky::Component)

public:
    float speed = 0;                       // the glide's interpolation factor, grows by the frame time
    sky::Ref<sky::GameObject> targetPos;   // where it glides to
    sky::Ref<sky::Component> mouseOrbit_;  // the showroom orbit, enabled on arrival

    void CamMovement(sky::GameObject* carPos);
    void lateUpdate() override;
};

}  // namespace stunts
