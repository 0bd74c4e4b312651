#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (double-buffered, 24-bit depth),
// vsync when the driver allows it, resizable, full screen on request.
#include <memory>
#include <string>

struct SDL_Window;

namespace sky {

struct WindowConfig {
    std::string title = "Skyway Stunts";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // tests and benchmarks draw without showing a window
};

class Window {
public:
    // Why the window could not be made; kNoDisplay means there is no display to open it on.
    enum class Failure { None, NoDisplay, NoContext };

    // Null on failure, with the reason in *failure and a message in *error.
    static std::unique_ptr<Window> open(const WindowConfig& config, Failure* failure = nullptr, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    bool vsync() const { return vsync_; }

    // Hands the GL context from one thread to another: release() where it was made,
    // makeCurrent() where it is used next.
    void release();
    bool makeCurrent();

    void drawableSize(int& w, int& h) const;
    void swap();
    bool fullscreen() const;
    void setFullscreen(bool on);

    // Whether a display is there to open a window on (X11 or Wayland).
    static bool displayAvailable();

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
};

}  // namespace sky
