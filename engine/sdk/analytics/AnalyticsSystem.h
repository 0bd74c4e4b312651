#pragma once
// Runs the analytics and push stand-ins inside the frame: their delayed work and callbacks
// happen at the start of a frame, on the main thread. Each game loop is one run of the
// app: creating the system starts the services afresh (events, readiness, pending work)
// and reads assets/sdk/analytics.json; the data folder set by the app is kept.
#include "engine/core/EngineSystem.h"

namespace sky {

class AnalyticsSystem : public EngineSystem {
public:
    AnalyticsSystem();
    ~AnalyticsSystem() override;
    const char* name() const override { return "analytics"; }
    void beginFrame() override;

    // Every service back to its state at app start, the recorded events cleared and the
    // settings read again.
    static void startRun();
};

}  // namespace sky
