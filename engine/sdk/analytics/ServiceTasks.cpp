/*
 * Holds delayed callbacks in one shared state and runs them from tick(). after() stamps a task
 * with its due time on the unscaled clock, and tick() moves the due ones to a local list before
 * running any, so a callback can schedule or cancel tasks without disturbing the loop. Nothing
 * here locks, so all calls belong on one thread.
 */
#include "engine/sdk/analytics/ServiceTasks.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sky {
namespace {
struct Task {
    ServiceTasks::TaskId id;
    double due;
    std::function<void()> run;
};

struct State {
    std::vector<Task> tasks;
    std::vector<ServiceTasks::TaskId> cancelledWhileRunning;  // due tasks already taken out
    ServiceTasks::TaskId nextId = 1;
};

State& state() {
    static State s;
    return s;
}
}  // namespace

ServiceTasks::TaskId ServiceTasks::after(double seconds, std::function<void()> task) {
    State& s = state();
    TaskId id = s.nextId++;
    s.tasks.push_back({id, Time::unscaledTime() + std::max(0.0, seconds), std::move(task)});
    return id;
}

void ServiceTasks::cancel(TaskId id) {
    // The id is noted because the task may already be in the batch tick() took out, where the
    // erase below cannot find it.
    state().cancelledWhileRunning.push_back(id);
    auto& t = state().tasks;
    t.erase(std::remove_if(t.begin(), t.end(), [id](const Task& x) { return x.id == id; }), t.end());
}

void ServiceTasks::tick(double now) {
    State& s = state();
    std::vector<Task> due;
    // A task due exactly at now counts as due: with now 5 and due times 7, 5, 3, the 7 stays and
    // the others run as 3, 5.
    auto split = std::stable_partition(s.tasks.begin(), s.tasks.end(), [now](const Task& t) { return t.due > now; });
    std::move(split, s.tasks.end(), std::back_inserter(due));
    s.tasks.erase(split, s.tasks.end());
    std::stable_sort(due.begin(), due.end(), [](const Task& a, const Task& b) { return a.due < b.due; });
    s.cancelledWhileRunning.clear();
    for (Task& t : due) {
        const auto& gone = s.cancelledWhileRunning;
        if (std::find(gone.begin(), gone.end(), t.id) != gone.end()) continue;
        try {
            t.run();
        } catch (const std::exception& e) {
            Log::error(std::string("A service callback failed: ") + e.what());
        } catch (...) {
            Log::error("A service callback failed");
        }
    }
    s.cancelledWhileRunning.clear();
}

size_t ServiceTasks::pending() { return state().tasks.size(); }

void ServiceTasks::clear() {
    state().tasks.clear();
    state().cancelledWhileRunning.clear();
}

}  // namespace sky
