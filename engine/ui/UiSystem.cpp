// The UI's part of the frame: pointer routing right after input, and, with a window, the
// canvases drawn over the 3D frame.
#include "engine/core/EngineSystem.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDrawer.h"

namespace sky {
namespace {

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(const LoopOptions& o) {
        Ui::reset();
        Ui::setScreenSize({1280.0f, 720.0f});
        if (!o.headless)
            overlay_ = Overlay::add(kOverlayOrder, [](ImDrawList& list, int w, int h) { UiDrawer::drawAll(list, w, h); });
    }
    ~UiSystem() override {
        if (overlay_) Overlay::remove(overlay_);
        Ui::reset();
    }
    const char* name() const override { return "ui"; }
    void beginFrame() override { Ui::processFrame(); }

    static constexpr int kOverlayOrder = 100;  // above the world, below ad overlays and the inspector

private:
    int overlay_ = 0;
};

const bool registered = [] {
    EngineSystem::registerFactory(-90, "ui", [](const LoopOptions& o) { return std::make_unique<UiSystem>(o); });
    return true;
}();

}  // namespace
}  // namespace sky
