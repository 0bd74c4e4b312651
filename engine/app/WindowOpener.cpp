#include "engine/app/WindowOpener.h"

namespace sky {

WindowOpener::WindowOpener(WindowConfig config) {
    thread_ = std::thread([this, config = std::move(config)] {
        window_ = Window::open(config, &failure_, &error_);
        if (window_) window_->release();  // current on one thread at a time
    });
}

WindowOpener::~WindowOpener() { wait(); }

void WindowOpener::wait() {
    if (thread_.joinable()) thread_.join();
}

std::unique_ptr<Window> WindowOpener::take(Window::Failure* failure, std::string* error) {
    wait();
    if (window_ && !window_->makeCurrent()) {
        window_.reset();
        failure_ = Window::Failure::NoContext;
        error_ = "cannot make the OpenGL context current on the main thread";
    }
    if (failure) *failure = failure_;
    if (error) *error = error_;
    return std::move(window_);
}

}  // namespace sky
