/*
 * Ties the analytics and push services to the life of a game loop. Static initialisation registers
 * a factory; constructing the system resets the services and reloads settings, each frame runs the
 * tasks that are due, and destruction drops pending work.
 */
#include "engine/sdk/analytics/AnalyticsSystem.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/sdk/analytics/AnalyticsHub.h"
#include "engine/sdk/analytics/AppAnalytics.h"
#include "engine/sdk/analytics/ProgressionAnalytics.h"
#include "engine/sdk/analytics/ServiceTasks.h"
#include "engine/sdk/analytics/SocialAppEvents.h"
#include "engine/sdk/push/PushMessaging.h"

namespace sky {
namespace {
// Pending tasks go first, so a dependency check left from the previous run cannot mark app
// analytics ready again after its reset.
void resetServices() {
    ServiceTasks::clear();
    AppAnalytics::reset();
    SocialAppEvents::reset();
    ProgressionAnalytics::reset();
    PushMessaging::reset();
    AnalyticsHub::clearEvents();
}

[[maybe_unused]] const bool registered = [] {
    EngineSystem::registerFactory(800, "analytics", [](const LoopOptions&) { return std::make_unique<AnalyticsSystem>(); });
    return true;
}();
}  // namespace

AnalyticsSystem::AnalyticsSystem() { startRun(); }

// Pending callbacks may point into the game's components; none may outlive the loop.
AnalyticsSystem::~AnalyticsSystem() { ServiceTasks::clear(); PushMessaging::reset(); }

// Tasks run on unscaled time, so slowing or pausing the game's scaled clock does not hold them
// back.
void AnalyticsSystem::beginFrame() { ServiceTasks::tick(Time::unscaledTime()); }

void AnalyticsSystem::startRun() {
    resetServices();
    AnalyticsHub::loadSettings();
}

}  // namespace sky
