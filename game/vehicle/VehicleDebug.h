#pragma once
// On the car: repairs and uprights it on request, and puts it back at its reset position
// when it falls below the height limit.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace stunts {

class VehicleDebug : public sky::Component {
    SKY_TYPE(VehicleDebug, sky::Component)

public:
    glm::vec3 spawnPos{0.0f, 1.0f, 0.0f};  // where a fallen car is put back
    glm::vec3 spawnRot{0.0f, 0.0f, 1.0f};  // the direction it then faces
    float fallLimit = -10;

    void update() override;
    void RepairCar();

private:
    sky::Routine repairRoutine();
    sky::Routine resetRoutine();
    void stopMoving();
};

}  // namespace stunts
