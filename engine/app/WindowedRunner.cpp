/*
 * Runs the game loop in a real window. The window comes from a WindowOpener and the renderer is
 * attached to its context; each turn of the loop then drains SDL events, settles full screen,
 * publishes the drawable size, runs one GameLoop frame and swaps. Screen is the meeting point for
 * full screen: F11 only changes the value there, and the loop carries it to the window. The order
 * matters at both ends: the renderer must be attached before the first frame, and a capture must
 * be requested before the frame it is to record.
 */
#include "engine/app/WindowedRunner.h"

#include <SDL2/SDL.h>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/app/Application.h"
#include "engine/app/GameLoop.h"
#include "engine/app/Window.h"
#include "engine/app/WindowOpener.h"
#include "engine/core/WindowEvents.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Inspector.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace sky {
namespace {
constexpr const char* kNoDisplay =
    "skyway: no display found. Run with --headless, or start a virtual display (for example: xvfb-run -a skyway ...)";

void broadcastPause(bool paused) {
    Log::debug(paused ? "application paused (window lost focus)" : "application resumed (window has focus)");
    for (Component* c : allActiveComponents())
        World::guarded(c, "onApplicationPause", [&] { c->onApplicationPause(paused); });
}

// Detaches the renderer from the window however the loop ends.
struct Attachment {
    RenderSystem* rs;
    ~Attachment() { rs->detachWindow(); }
};
}  // namespace

// When the engine was loaded, near enough the start of the process: the start-up log
// lines count from here.
static const std::chrono::steady_clock::time_point gLoaded = std::chrono::steady_clock::now();

static long msSinceLoad() {
    return (long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gLoaded).count();
}

WindowConfig windowConfig(const WindowOptions& opts) {
    WindowConfig cfg;
    cfg.width = opts.width;
    cfg.height = opts.height;
    cfg.fullscreen = opts.fullscreen;
    return cfg;
}

// Yields null both when the loop has no RenderSystem and when that system is headless; callers
// turn this into exit code 1.
static RenderSystem* windowRenderer(GameLoop& loop) {
    RenderSystem* rs = loop.system<RenderSystem>();
    if (rs && !rs->headless()) return rs;
    std::fprintf(stderr, "skyway: the game loop was made headless; it cannot drive a window\n");
    return nullptr;
}

int runWindowed(const WindowOptions& opts, GameLoop& loop) {
    // Checked before the opener exists, so a headless loop is refused without a window being
    // opened. The overload checks again because it can also be called directly.
    if (!windowRenderer(loop)) return 1;
    WindowOpener opener(windowConfig(opts));
    return runWindowed(opts, loop, opener);
}

int runWindowed(const WindowOptions& opts, GameLoop& loop, WindowOpener& opener) {
    RenderSystem* rs = windowRenderer(loop);
    if (!rs) return 1;
    Window::Failure failure;
    std::string error;
    std::unique_ptr<Window> window = opener.take(&failure, &error);
    if (!window) {
        if (failure == Window::Failure::NoDisplay) std::fprintf(stderr, "%s\n", kNoDisplay);
        else std::fprintf(stderr, "skyway: %s. Run with --headless, or start a virtual display (for example: xvfb-run -a skyway ...)\n", error.c_str());
        Log::error("window: " + error);
        return 2;
    }
    if (!rs->attachWindow(window->sdl(), window->glContext(), &error)) {
        std::fprintf(stderr, "skyway: the renderer cannot start on this OpenGL context: %s\n", error.c_str());
        return 2;
    }
    // Declared after window, so it is destroyed first: the renderer detaches while the window and
    // its context still exist.
    Attachment attachment{rs};
    Log::debug("start: renderer ready after " + std::to_string(msSinceLoad()) + " ms");
    Screen::setFullScreen(window->fullscreen());

    // With a screenshot and frames 0 this gives 1, so the loop ends by itself; without a
    // screenshot 0 stays 0 and the frame count never stops the loop.
    const int frames = !opts.screenshot.empty() && opts.frames <= 0 ? 1 : opts.frames;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool paused = false, running = true;
    int frame = 0;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            // The renderer sees each event first. What it claims reaches neither the shortcuts nor
            // WindowEvents, but quit and focus changes are still acted on.
            bool inspectorHasIt = rs->handleEvent(e);
            if (e.type == SDL_KEYDOWN && !e.key.repeat && !inspectorHasIt) {
                if (e.key.keysym.sym == SDLK_F11) Screen::setFullScreen(!Screen::fullScreen());
                if (e.key.keysym.sym == SDLK_F1) Inspector::toggle();
            }
            if (e.type == SDL_WINDOWEVENT) {
                // The assignment inside the call records the new state and passes it on, so a
                // repeated event of the same kind broadcasts nothing.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !paused) broadcastPause(paused = true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && paused) broadcastPause(paused = false);
            }
            if (!inspectorHasIt) WindowEvents::dispatch(e);
        }
        // Reading the result back matters when the window refuses the switch: the two values would
        // otherwise differ again on each frame and the switch would be retried.
        if (Screen::fullScreen() != window->fullscreen()) {
            window->setFullscreen(Screen::fullScreen());
            Screen::setFullScreen(window->fullscreen());  // what the window really did
        }
        int w = 0, h = 0;
        window->drawableSize(w, h);
        Screen::setSize(w, h);

        auto now = Clock::now();
        // No earlier frame exists to measure from, so the first step is a nominal 1/60 s.
        float dt = frame == 0 ? 1.0f / 60.0f : std::chrono::duration<float>(now - last).count();
        last = now;
        // frame still counts completed frames here: with frames 3, the test first holds at frame
        // 2, the third one.
        bool lastFrame = frames > 0 && frame + 1 >= frames;
        if (lastFrame && !opts.screenshot.empty()) rs->requestCapture();
        loop.frame(dt);
        ++frame;
        window->swap();
        if (frame == 1) Log::debug("start: first frame after " + std::to_string(msSinceLoad()) + " ms");
        if (!window->vsync()) {
            // No vsync to pace us: hold about 60 frames a second.
            auto next = now + std::chrono::microseconds(16667);
            // Measured from the start of the frame, so a 5 ms frame sleeps about 11.7 ms and a 20
            // ms frame does not sleep.
            if (Clock::now() < next) std::this_thread::sleep_until(next);
        }
        if (lastFrame || Application::quitRequested()) running = false;
    }

    if (!opts.screenshot.empty()) {
        RgbaImage shot = rs->takeCapture();
        std::string why;
        if (shot.empty()) why = "nothing was rendered";
        // An empty capture short-circuits the save, which keeps the reason set above.
        if (shot.empty() || !savePng(shot, opts.screenshot, &why)) {
            std::fprintf(stderr, "skyway: cannot write the screenshot %s: %s\n", opts.screenshot.c_str(), why.c_str());
            return 1;
        }
        Log::debug("screenshot " + std::to_string(shot.width) + "x" + std::to_string(shot.height) + " written to " +
                   opts.screenshot);
    }
    return 0;
}

}  // namespace sky
