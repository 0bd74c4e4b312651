/*
 * Lists the car colliders inside the booth and drives the barrier's animator from that list: an
 * entry plays the open state, and the exit that empties the list plays the close state.
 */
#include "game/missions/TicketBooth.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/level/TriggerCar.h"

namespace stunts {

SKY_REGISTER(TicketBooth) {
    t.field("poll", &TicketBooth::poll);
}

void TicketBooth::play(const char* state) {
    sky::GameObject* barrier = poll.get();
    sky::Animator* a = barrier ? barrier->getComponent<sky::Animator>() : nullptr;
    // Asked again while it is up, the barrier stays up rather than snapping shut to lift anew.
    if (a && a->currentStateName() != state) a->play(state);
}

void TicketBooth::onTriggerEnter(sky::Collider& other) {
    if (!carRootOf(other)) return;
    // References that no longer resolve are dropped here and on exit; one left behind would keep
    // the list from emptying and the barrier from closing.
    std::erase_if(inside_, [](const sky::Ref<sky::Collider>& c) { return !c; });
    if (std::find(inside_.begin(), inside_.end(), &other) == inside_.end()) inside_.push_back(&other);
    play("PollOpen");
}

void TicketBooth::onTriggerExit(sky::Collider& other) {
    if (!carRootOf(other)) return;
    std::erase_if(inside_, [&](const sky::Ref<sky::Collider>& c) { return !c || c.get() == &other; });
    if (inside_.empty()) play("PollClose");
}

}  // namespace stunts
