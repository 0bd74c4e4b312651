/*
 * Opens the window on a helper thread so the caller can do other work meanwhile. The thread fills
 * the result fields and lets go of the context; take() waits for it, makes the context current on
 * the calling thread and gives the window away.
 */
#include "engine/app/WindowOpener.h"

#include <SDL2/SDL.h>

namespace sky {

WindowOpener::WindowOpener(WindowConfig config) : config_(std::move(config)) {
    thread_ = SDL_CreateThread(&WindowOpener::run, "window", this);
    // Runs the same function, so the context is released here too and take() works unchanged.
    if (!thread_) run(this);  // no thread to be had: open it here and now
}

int WindowOpener::run(void* self) {
    auto* o = static_cast<WindowOpener*>(self);
    o->window_ = Window::open(o->config_, &o->failure_, &o->error_);
    if (o->window_) o->window_->release();  // current on one thread at a time
    return 0;
}

// The thread writes into this object, so it must end before the members go.
WindowOpener::~WindowOpener() { wait(); }

void WindowOpener::wait() {
    if (thread_) SDL_WaitThread(thread_, nullptr);
    // Cleared because a thread may be waited for only once; take() and the destructor both come
    // here.
    thread_ = nullptr;
}

std::unique_ptr<Window> WindowOpener::take(Window::Failure* failure, std::string* error) {
    // The result fields belong to the thread until this returns.
    wait();
    if (window_ && !window_->makeCurrent()) {
        window_.reset();
        failure_ = Window::Failure::NoContext;
        error_ = "cannot make the OpenGL context current on the main thread";
    }
    if (failure) *failure = failure_;
    if (error) *error = error_;
    // Leaves window_ empty, so a second call returns null.
    return std::move(window_);
}

}  // namespace sky
