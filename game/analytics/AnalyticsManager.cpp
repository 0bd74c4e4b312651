/*
 * Starts the progression service and forwards level events to it, adding the app version to each.
 */
#include "game/analytics/AnalyticsManager.h"

#include "engine/core/Reflect.h"
#include "engine/sdk/Platform.h"
#include "engine/sdk/analytics/ProgressionAnalytics.h"

namespace stunts {

SKY_REGISTER(AnalyticsManager) {}

void AnalyticsManager::start() { sky::ProgressionAnalytics::initialize(); }

void AnalyticsManager::LogProgressionEvents(int gAProgressionStatus, const std::string& modeName,
                                            const std::string& levelNum) {
    // The function is static and can be called before start has run.
    if (!sky::ProgressionAnalytics::isInitialized()) return;
    // The cast checks nothing, so callers must pass a valid status value.
    sky::ProgressionAnalytics::addProgressionEvent(static_cast<sky::ProgressionStatus>(gAProgressionStatus),
                                            sky::Platform::appVersion(), modeName, levelNum);
}

}  // namespace stunts
