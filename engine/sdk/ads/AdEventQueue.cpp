/*
 * Collects posted callbacks in one mutex-guarded list and runs them in batches outside the lock.
 * Delivery swaps the list for an empty one, so a running callback can post again without
 * deadlocking, and what it posts lands in the fresh list.
 */
#include "engine/sdk/ads/AdEventQueue.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace sky {
namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> events;
};

Queue& queue() {
    // Built on first use, so a post during static initialisation finds it ready.
    static Queue q;
    return q;
}
}  // namespace

void AdEventQueue::post(std::function<void()> event) {
    std::lock_guard lock(queue().mutex);
    queue().events.push_back(std::move(event));
}

void AdEventQueue::deliver() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(queue().mutex);
        due.swap(queue().events);
    }
    for (auto& e : due) {
        try {
            e();
        } catch (const std::exception& ex) {
            Log::error(std::string("An ad event handler failed: ") + ex.what());
        } catch (...) {
            Log::error("An ad event handler failed");
        }
    }
}

size_t AdEventQueue::pending() {
    std::lock_guard lock(queue().mutex);
    return queue().events.size();
}

// Events a running deliver() has already swapped out are not dropped.
void AdEventQueue::clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(queue().mutex);
        dropped.swap(queue().events);
    }
    // Destroyed outside the lock: a captured ad may post nothing, but stay safe.
}

}  // namespace sky
