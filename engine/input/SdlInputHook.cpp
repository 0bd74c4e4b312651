// Hands the window's SDL events to Input. The window layer owns the event loop and calls
// every registered hook for each event.
#include <SDL.h>

#include "engine/core/WindowEvents.h"
#include "engine/input/Input.h"

namespace sky {
namespace {
const bool registered = [] {
    WindowEvents::add([](const SDL_Event& e) { Input::handleSdlEvent(e); });
    return true;
}();
}  // namespace
}  // namespace sky
