#pragma once
// Runs the ads SDK inside the frame: at the start of each frame, on the main thread, the
// house-ads backend finishes due work and the queued ad events are delivered. Each game
// loop is one run of the app: creating the system starts the SDK afresh and reads
// assets/sdk/ads.json. In a window it also draws the ad overlay above everything else.
#include "engine/core/EngineSystem.h"

namespace sky {

class AdsSystem : public EngineSystem {
public:
    explicit AdsSystem(const LoopOptions& options);
    ~AdsSystem() override;
    const char* name() const override { return "ads"; }
    void beginFrame() override;

    static constexpr int kOverlayOrder = 100000;  // above the UI canvases and the inspector

private:
    int overlayId_ = 0;
};

}  // namespace sky
