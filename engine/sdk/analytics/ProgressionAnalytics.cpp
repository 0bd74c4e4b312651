/*
 * Gates progression events behind one process-wide flag and passes the accepted ones to
 * AnalyticsHub. initialize() has to come first; until then, and again after reset(),
 * addProgressionEvent() only logs and drops. An accepted event becomes four text parameters, with
 * the status sent as its name, not its number.
 */
#include "engine/sdk/analytics/ProgressionAnalytics.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/analytics/AnalyticsHub.h"

namespace sky {
namespace {
bool gInitialized = false;
}

void ProgressionAnalytics::initialize() {
    if (!gInitialized) Log::debug("Game analytics initialised");
    gInitialized = true;
}

bool ProgressionAnalytics::isInitialized() { return gInitialized; }

void ProgressionAnalytics::addProgressionEvent(ProgressionStatus status, std::string_view p1, std::string_view p2,
                                        std::string_view p3) {
    if (!gInitialized) {
        Log::debug("Game analytics is not initialised; progression event dropped");
        return;
    }
    // Naming the accepted values, instead of excluding Undefined, also drops a number cast to the
    // enum that has no enumerator, such as 7.
    if (status != ProgressionStatus::Start && status != ProgressionStatus::Complete &&
        status != ProgressionStatus::Fail) {
        Log::warning("Game analytics: a progression event needs the status Start, Complete or Fail; dropped");
        return;
    }
    // Levels the caller leaves out are still sent, as empty text, so every recorded event has the
    // same four parameters.
    std::vector<AnalyticsParam> params = {AnalyticsParam::text("status", progressionStatusName(status)),
                                          AnalyticsParam::text("progression01", std::string(p1)),
                                          AnalyticsParam::text("progression02", std::string(p2)),
                                          AnalyticsParam::text("progression03", std::string(p3))};
    AnalyticsHub::record(kService, kProgressionEvent, std::move(params));
}

void ProgressionAnalytics::reset() { gInitialized = false; }

const char* progressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
        case ProgressionStatus::Undefined: break;
    }
    return "Undefined";
}

}  // namespace sky
