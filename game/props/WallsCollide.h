#pragma once
// A sliding wall: each cycle it waits `minlimit` seconds, then moves along its own forward
// axis (or back, every other cycle) until `maxlimit` seconds have passed.
#include <algorithm>
#include <cmath>

#include "game/props/MovingHazard.h"

namespace stunts {

class WallsCollide : public MovingHazard {
    SKY_TYPE(WallsCollide, MovingHazard)

public:
    float minlimit = 0;  // seconds of rest at the start of a cycle
    float maxlimit = 0;  // seconds a cycle lasts
    float speed = 0;     // units per second
    bool dooropen = false;
    float time = 0;      // seconds into the cycle

    void start() override;
    void update() override;

    glm::vec3 localPositionIn(float seconds) const override;
    float travel() const override { return std::max(0.0f, maxlimit - minlimit) * std::abs(speed); }

private:
    // One frame of the cycle from (time, direction, world position).
    void advance(float dt, float& t, bool& open, glm::vec3& worldPos) const;
};

}  // namespace stunts
