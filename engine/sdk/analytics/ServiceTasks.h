#pragma once
// The stand-in services' background work, brought back to the main thread: a task runs
// at the first frame at which its delay (real seconds, unaffected by pausing) has passed,
// never inside the call that scheduled it. The analytics engine system ticks this.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace sky {

class ServiceTasks {
public:
    using TaskId = uint64_t;

    static TaskId after(double seconds, std::function<void()> task);
    static void cancel(TaskId id);

    // Runs every task due at unscaled time `now` in the order they fell due (then in the
    // order scheduled). Tasks scheduled while this runs wait for a later tick. A task that
    // throws is logged; the others still run.
    static void tick(double now);

    static size_t pending();
    static void clear();
};

}  // namespace sky
