/*
 * Opens an SDL window with an OpenGL context and owns both until destruction. open() goes through
 * display check, video start, window, context and version check in that order, and any failing
 * step returns null with a reason. The context can then move between threads through release() and
 * makeCurrent().
 */
#include "engine/app/Window.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace sky {
namespace {
// Either pointer may be null when the caller does not want that detail.
void fail(Window::Failure* f, Window::Failure what, std::string* error, std::string msg) {
    if (f) *f = what;
    if (error) *error = std::move(msg);
}

// A variable that is set but empty counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

bool Window::displayAvailable() {
    // A forced SDL video driver (offscreen, KMS...) is the user's explicit choice.
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER");
}

std::unique_ptr<Window> Window::open(const WindowConfig& cfg, Failure* failure, std::string* error) {
    // Cleared first, so a value left from an earlier call cannot look like a failure; *error is
    // written only on failure.
    if (failure) *failure = Failure::None;
    if (!displayAvailable()) {
        fail(failure, Failure::NoDisplay, error, "no display (DISPLAY and WAYLAND_DISPLAY are not set)");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail(failure, Failure::NoDisplay, error, std::string("SDL video: ") + SDL_GetError());
        return nullptr;
    }
    // Made only once SDL video is up, since the destructor shuts it down again. From here on, an
    // early return destroys this object, which frees whatever was created so far.
    std::unique_ptr<Window> w(new Window());
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (cfg.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width, cfg.height, flags);
    if (!w->window_) {
        fail(failure, Failure::NoContext, error, std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        fail(failure, Failure::NoContext, error, std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Needs a current context. The version is major * 10 + minor: 3.2 gives 32, is refused, and is
    // printed as "3.2" by the division and remainder.
    if (epoxy_gl_version() < 33) {
        fail(failure, Failure::NoContext, error, "OpenGL 3.3 is needed; this context offers " +
                                                     std::to_string(epoxy_gl_version() / 10) + "." +
                                                     std::to_string(epoxy_gl_version() % 10));
        return nullptr;
    }
    // -1 asks for adaptive vsync, which swaps at once when a frame is late; drivers that refuse it
    // get plain vsync. vsync_ stays false if both are refused.
    if (cfg.vsync) w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else SDL_GL_SetSwapInterval(0);
    return w;
}

// Reverse order of creation. The null checks cover a window abandoned halfway through open().
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::release() { SDL_GL_MakeCurrent(window_, nullptr); }
bool Window::makeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

// Size in pixels, which on a high-DPI display can exceed the window size: 1280x720 at scale 2
// gives 2560x1440.
void Window::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
void Window::swap() { SDL_GL_SwapWindow(window_); }
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    // A refused switch is only logged and the window stays usable, so callers should ask
    // fullscreen() for the real state.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warning(std::string("full screen switch failed: ") + SDL_GetError());
}

}  // namespace sky
