#pragma once
// Ad events reach the game on the main thread only: whatever raises one (the backend's
// tick, a show call, another thread) posts it here, and the ads system delivers the
// queue at the start of the next frame, in the order posted. Never inside the call that
// caused the event.
#include <cstddef>
#include <functional>

namespace sky {

class AdEventQueue {
public:
    static void post(std::function<void()> event);  // any thread

    // Main thread: runs every event posted before the call. Events posted while it runs
    // wait for the next delivery. An event that throws is logged; the others still run.
    static void deliver();

    static size_t pending();
    static void clear();
};

}  // namespace sky
