// Input's part of the frame: first of all, latch what arrived since the last frame.
// The settings come from assets/input.json; without that file the built-in ones apply.
#include <filesystem>

#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"

namespace sky {
namespace {

class InputSystem : public EngineSystem {
public:
    explicit InputSystem(const LoopOptions& o) : windowed_(!o.headless) {
        Input::reset();
        std::filesystem::path file = Resources::assetsDir() / "input.json";
        if (std::filesystem::exists(file)) Input::loadSettings(file);  // broken settings stop the start
        else Log::debug("Input: no " + file.string() + "; using the built-in settings");
    }
    ~InputSystem() override { Input::reset(); }
    const char* name() const override { return "input"; }
    void beginFrame() override {
        if (windowed_) Input::pollDevices();
        Input::beginFrame();
    }

private:
    bool windowed_;
};

const bool registered = [] {
    EngineSystem::registerFactory(-100, "input", [](const LoopOptions& o) { return std::make_unique<InputSystem>(o); });
    return true;
}();

}  // namespace
}  // namespace sky
