#include "game/analytics/AnalyticsManager.h"

#include "engine/core/Reflect.h"
#include "engine/sdk/Platform.h"
#include "engine/sdk/analytics/GameAnalytics.h"

SKY_REGISTER(AnalyticsManager) {}

void AnalyticsManager::start() { sky::GameAnalytics::initialize(); }

void AnalyticsManager::LogProgressionEvents(int gAProgressionStatus, const std::string& modeName,
                                            const std::string& levelNum) {
    if (!sky::GameAnalytics::isInitialized()) return;
    sky::GameAnalytics::addProgressionEvent(static_cast<sky::ProgressionStatus>(gAProgressionStatus),
                                            sky::Platform::appVersion(), modeName, levelNum);
}
