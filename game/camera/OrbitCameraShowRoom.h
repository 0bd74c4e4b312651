#pragma once
// Spins a showroom object with the finger: a drag adds spin, a new press stops it, and it
// keeps turning after the finger lifts, slowing down. Drags count only while the car
// selection panel is open.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class GameObject;
}

namespace stunts {

class OrbitCameraShowRoom : public sky::Component {
    SKY_TYPE(OrbitCameraShowRoom, sky::Component)

public:
    float _lerpRate = 0.05f;  // share of the spin lost each frame
    float _xRotation = 0;
    float _yYRotation = 0;
    float xMovement = 0;
    float yMovement = 0;
    sky::Ref<sky::GameObject> carSelection;

    void start() override;
    void update() override;

private:
    void drag();
};

}  // namespace stunts
