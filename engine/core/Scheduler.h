#pragma once
// Runs timed routines and calls by name (invoke / invokeRepeating) for their owners.
#include <string>
#include <string_view>

#include "engine/core/Routine.h"

namespace sky {

class Component;

class Scheduler {
public:
    static RoutineHandle start(Component& owner, Routine routine);
    static void stop(Component& owner, const RoutineHandle& handle);
    static void stopAll(Component& owner);
    static size_t runningCount(const Component& owner);

    static void invoke(Component& owner, std::string_view method, float delay, float period);
    static void cancelInvoke(Component& owner, std::string_view method);  // empty: every one
    static bool isInvoking(const Component& owner, std::string_view method);

    // Loop phases.
    static void resumeFixedStep();    // after each physics step
    static void resumeFrame();        // after update(): frames, seconds, conditions, invokes
    static void resumeEndOfFrame();   // after rendering

    static void reset();
};

}  // namespace sky
