#pragma once
// On an opponent's car: a computer driver in the race. On creation it takes the player's
// controls off the car and holds it on its grid slot (`gridConstraints`, which the start
// clears). During the race it counts the gates it drives through in order, moves its
// pacer along the route ahead of it, and puts the car back on the road (at its place
// along the route, facing down it) when it is upside down, stuck, off the course or fallen.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Transform;
}

namespace stunts {

class RaceRoute;

class RaceDriver : public sky::Component {
    SKY_TYPE(RaceDriver, sky::Component)

public:
    sky::Ref<RaceRoute> route;
    sky::Ref<sky::Transform> pacer;
    int gridConstraints = 0;  // rigid-body constraints on the grid
    float lane = 0;           // metres right of the middle of the road it keeps to
    int passed = 1;           // gates driven through, the start gate included
    float along = 0;          // metres along the route
    float finishTime = -1;    // race clock at the finish; negative while racing
    int recoveries = 0;
    float farthestOff = 0;    // metres: the farthest it has been from the route while racing
    float offCourse = 24;     // metres from the route that count as off the course
    float recoverAfter = 2.5f;  // seconds upside down, off the course or stuck (after backing out) before a reset

    void awake() override;
    void fixedUpdate() override;

    bool finished() const { return finishTime >= 0; }
    // The driver as the player would name it: "Opponent 2".
    std::string driverName() const;
    // Put back on the route at `s` metres, at rest, facing down it.
    void putBack(float s);

private:
    float roomAhead(const RaceRoute& r, float v) const;

    float pace_ = 0;  // metres along the route the race's pace has got to
    float troubleFor_ = 0;
    size_t hint_ = 0;
};

}  // namespace stunts
