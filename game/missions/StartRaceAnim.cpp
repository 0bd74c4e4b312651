/*
 * Moves the HeadToHeadRace on by one step of 10 when an animation event fires.
 */
#include "game/missions/StartRaceAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/missions/HeadToHeadRace.h"

namespace stunts {

SKY_REGISTER(StartRaceAnim) {
    t.field("h2h", &StartRaceAnim::h2h);
    t.method("AnimationEvent__", &StartRaceAnim::AnimationEvent__);
}

void StartRaceAnim::start() {
    if (!h2h) h2h = sky::GameObject::findObjectOfType<HeadToHeadRace>();
}

void StartRaceAnim::AnimationEvent__() {
    // A second search, for a race that start could not find.
    if (!h2h) h2h = sky::GameObject::findObjectOfType<HeadToHeadRace>();
    HeadToHeadRace* race = h2h.get();
    if (!race) {
        sky::Log::warning("StartRaceAnim on " + gameObject().path() + ": no race to move on");
        return;
    }
    // Raised before the call, so Manager runs with the new state.
    race->missionState += 10;
    race->Manager();
}

}  // namespace stunts
