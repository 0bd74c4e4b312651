#pragma once
// Window events (keys, mouse, touch, controllers, focus) for the layers that want them:
// the input layer registers a handler; the windowed loop dispatches every SDL event it
// polls, before the frame that sees it. Main thread only.
#include <functional>

union SDL_Event;

namespace sky {

class WindowEvents {
public:
    using Handler = std::function<void(const SDL_Event&)>;
    // Returns an id for remove().
    static int add(Handler handler);
    static void remove(int id);
    static void dispatch(const SDL_Event& event);
    static size_t handlerCount();
};

}  // namespace sky
