/*
 * Steps through its child objects in a coroutine, checking once per frame whether the current
 * child's text is still enabled, and after the last one advances the race by one state and runs
 * its Manager.
 */
#include "game/missions/CountDownTimer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/missions/HeadToHeadRace.h"

namespace stunts {

SKY_REGISTER(CountDownTimer) { t.field("h2h", &CountDownTimer::h2h); }

void CountDownTimer::start() {
    startCoroutine(countDown());
    // Can follow startCoroutine because the routine uses h2h only after its first end-of-frame
    // wait.
    if (!h2h) h2h = sky::GameObject::findObjectOfType<HeadToHeadRace>();
}

sky::Routine CountDownTimer::countDown() {
    const int children = (int)gameObject().childCount();
    counter_ = 0;
    if (children > 0) gameObject().child(0)->setActive(true);
    while (true) {
        co_await sky::WaitForEndOfFrame();
        // Tested before the child is fetched, so a countdown without children starts the race on
        // the first pass.
        if (counter_ >= children) {
            if (HeadToHeadRace* race = h2h.get()) {
                race->missionState += 10;
                race->Manager();
            } else {
                sky::Log::warning("CountDownTimer on " + gameObject().path() + ": no race to start");
            }
            co_return;
        }
        sky::GameObject* current = gameObject().child((size_t)counter_);
        auto* text = current ? current->getComponent<sky::Text>() : nullptr;
        if (!text || !text->enabled()) {
            ++counter_;
            // The index is clamped because counter_ may now equal children: with 4 children, the
            // last going out gives 4, min(4, 3) picks child 3 again, and the next pass ends the
            // routine.
            if (sky::GameObject* next = gameObject().child((size_t)std::min(counter_, children - 1))) next->setActive(true);
        }
    }
}

}  // namespace stunts
