#pragma once
// One computer-driven car of the town's traffic. Its driving (lanes, turns, keeping its
// distance, waiting at junctions and for the player) is done by the TrafficManager that
// created it; the car keeps where it is on its route and spins its wheels.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace stunts {

class TrafficCar : public sky::Component {
    SKY_TYPE(TrafficCar, sky::Component)

public:
    float speed = 0;        // m/s along its route
    float cruise = 10;      // its own pace on a clear road
    float yaw = 0;          // degrees, eased toward the route's heading
    float wheelRadius = 0.35f;
    bool waiting = false;   // stopped at a junction or for the player

    // The route: the leg being driven (a lane between two junctions, or a way through one)
    // as points, and how far along it the car is.
    struct Leg {
        std::vector<glm::vec3> points;
        bool throughJunction = false;
    };
    Leg leg;
    size_t segment = 0;
    float along = 0;           // metres into the current segment
    glm::ivec2 node{0};        // the junction the leg leads to (lane) or crosses (turn)
    glm::ivec2 dir{0, 1};      // grid direction of travel
    bool holdsJunction = false;

    glm::vec3 position() const;
    glm::vec3 heading() const;   // unit, flat
    float remaining() const;     // metres to the end of the leg
    // Moves `distance` metres on; what is left over past the end of the leg.
    float advance(float distance);
    void spinWheels(float distance);
};

}  // namespace stunts
