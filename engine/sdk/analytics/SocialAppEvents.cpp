/*
 * Moves the service through its start-up phases and lets activations and events through only in
 * the Up phase. init() changes nothing but the phase to Starting at once; the outcome and the
 * caller's callback arrive as ServiceTasks, so both need that queue to be ticked. Accepted events
 * go on to AnalyticsHub.
 */
#include "engine/sdk/analytics/SocialAppEvents.h"

#include "engine/core/Log.h"
#include "engine/sdk/analytics/AnalyticsHub.h"
#include "engine/sdk/analytics/ServiceTasks.h"

namespace sky {
namespace {
enum class Phase { Off, Starting, Up, Failed };
Phase gPhase = Phase::Off;
int gActivations = 0;
}  // namespace

void SocialAppEvents::init(std::function<void()> onInitComplete) {
    const AnalyticsSettings& s = AnalyticsHub::settings();
    // A call made while still starting keeps this full delay, counted from its own time: with a
    // delay of 2, calls at 0 and 1 call back at 2 and 3.
    double delay = s.socialInitDelay;
    // Failed is treated like Off, so calling init() again retries the start.
    if (gPhase == Phase::Off || gPhase == Phase::Failed) {
        gPhase = Phase::Starting;
        // Copied now, so a settings change during the delay does not alter this start's outcome.
        bool ok = s.socialInitSucceeds;
        ServiceTasks::after(delay, [ok] {
            gPhase = ok ? Phase::Up : Phase::Failed;
            if (!ok) Log::warning("The social app-events service failed to start");
        });
    } else if (gPhase == Phase::Up) {
        delay = 0;
    }
    // Scheduled after the start-up task with the same delay, so it sees the outcome.
    ServiceTasks::after(delay, [cb = std::move(onInitComplete)] {
        if (cb) cb();
    });
}

bool SocialAppEvents::isInitialized() { return gPhase == Phase::Up; }

void SocialAppEvents::activateApp() {
    if (gPhase != Phase::Up) {
        Log::debug("Social app events: activation ignored, the service is not initialised");
        return;
    }
    ++gActivations;
    Log::debug("Social app events: app activated");
}

int SocialAppEvents::activations() { return gActivations; }

void SocialAppEvents::logAppEvent(std::string_view name, std::optional<double> valueToSum,
                                  std::vector<AnalyticsParam> params) {
    if (gPhase != Phase::Up) {
        Log::debug("Social app events is not initialised; event \"" + std::string(name) + "\" dropped");
        return;
    }
    if (name.empty()) {
        Log::warning("Social app events: an event without a name was dropped");
        return;
    }
    AnalyticsHub::record(kService, std::string(name), std::move(params), valueToSum);
}

void SocialAppEvents::reset() {
    gPhase = Phase::Off;
    gActivations = 0;
}

}  // namespace sky
