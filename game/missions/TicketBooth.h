#pragma once
// A toll booth on the free-roam map: its barrier lifts when the player's car drives into
// the booth and comes down once the car has left it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Collider;
class GameObject;
}  // namespace sky

namespace stunts {

class TicketBooth : public sky::Component {
    SKY_TYPE(TicketBooth, sky::Component)

public:
    sky::Ref<sky::GameObject> poll;  // the barrier, with the animator states "PollOpen" and "PollClose"

    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;

    // Car colliders inside the booth right now.
    int carsInside() const { return (int)inside_.size(); }

private:
    void play(const char* state);
    // A car is several colliders (body, wheels) and a second car may follow the first:
    // the barrier comes down only when the last of them has left.
    std::vector<sky::Ref<sky::Collider>> inside_;
};

}  // namespace stunts
