#pragma once
// Opens the game window on a thread of its own while the main thread loads the first
// scene: loading the GL driver and making the context take about as long as the scene,
// and neither needs the other. Only SDL and the driver run on that thread (no engine or
// game code); the window comes back to the main thread, its context current there, from
// take(). Window and context may change threads on X11 and Wayland, the platforms the
// game is built for.
#include <memory>
#include <string>

#include "engine/app/Window.h"

struct SDL_Thread;

namespace sky {

class WindowOpener {
public:
    explicit WindowOpener(WindowConfig config);
    ~WindowOpener();  // waits for the thread; a window not taken closes
    WindowOpener(const WindowOpener&) = delete;
    WindowOpener& operator=(const WindowOpener&) = delete;

    // Waits for the window; null on failure, with the reason and a message.
    std::unique_ptr<Window> take(Window::Failure* failure, std::string* error);

private:
    static int run(void* self);
    void wait();

    WindowConfig config_;
    SDL_Thread* thread_ = nullptr;  // SDL's own thread, so SDL frees what it keeps per thread
    std::unique_ptr<Window> window_;
    Window::Failure failure_ = Window::Failure::None;
    std::string error_;
};

}  // namespace sky
