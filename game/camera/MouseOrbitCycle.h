#pragma once
// An orbit camera that the player swings around a target with the pointer and zooms with
// the wheel; each release of the pointer moves it on to the next target of the list.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class GameObject;
}

namespace stunts {

class MouseOrbitCycle : public sky::Component {
    SKY_TYPE(MouseOrbitCycle, sky::Component)

public:
    std::vector<sky::Ref<sky::GameObject>> gameObjectArray;  // targets, in turn
    float distance = 3;
    float xSpeed = 250;
    float ySpeed = 120;
    int yMinLimit = -360;
    int yMaxLimit = 360;
    int zoomRate = 25;
    sky::Ref<sky::Transform> currentTarget;
    float x = 0;  // heading, degrees
    float y = 0;  // pitch, degrees
    int currentCounter = 0;

    void start() override;
    void lateUpdate() override;

    // Wrapped once into -360..360, then clamped to the limits.
    static float clampAngle(float angle, float min, float max);
};

}  // namespace stunts
