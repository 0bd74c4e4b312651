#pragma once
// A swing barrier: its pivot opens while the car is inside the barrier's trigger volume
// and closes once it has left, a step each physics step, on the chosen local axes.
#include "engine/core/Ref.h"
#include "game/props/MovingHazard.h"

namespace stunts {

class BarrierOpeningScript : public MovingHazard {
    SKY_TYPE(BarrierOpeningScript, MovingHazard)

public:
    sky::Ref<sky::Transform> barrierPivot;
    bool xAxis = false, yAxis = false, zAxis = false;
    float rotationSpeed = 0.1f;  // degrees per second
    float maxAngel = 90;         // open
    float minAngel = 0;          // closed
    bool isReverse = false;      // opens by decreasing the angle
    int direction = 0;           // 1 opening, -1 closing, 0 idle

    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
    void fixedUpdate() override;

    sky::Transform* movingPart() const override;
    // Where it will be if it goes on opening (the car is on its way through).
    glm::quat localRotationIn(float seconds) const override;

    // One axis's angle after one step of `step` degrees in `dir`, by the rule above;
    // `a` is taken near the limits first (355 is -5 to a barrier that closes at 0).
    float stepped(float a, int dir, float step) const;

private:
    glm::vec3 anglesNow() const;
    glm::vec3 angles_{0.0f};       // the driven angles, as last written
    glm::quat written_{1, 0, 0, 0};
    bool haveAngles_ = false;
};

}  // namespace stunts
