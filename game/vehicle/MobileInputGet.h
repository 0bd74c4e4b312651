#pragma once
// On the car: every physics step it hands the touch controls' values to the car's
// vehicle root and, in tilt mode, steers from the accelerometer.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class VehicleRoot;
}

namespace stunts {

class MobileInput;

class MobileInputGet : public sky::Component {
    SKY_TYPE(MobileInputGet, sky::Component)

public:
    sky::Ref<sky::VehicleRoot> vp;
    sky::Ref<MobileInput> setter;
    float steerFactor = 1;
    float flipFactor = 1;
    bool useAccelerometer = true;
    float deltaFactor = 10;  // weight of a sudden change of tilt
    glm::vec3 accelerationPrev{0.0f};
    glm::vec3 accelerationDelta{0.0f};

    void start() override;
    void fixedUpdate() override;
};

}  // namespace stunts
