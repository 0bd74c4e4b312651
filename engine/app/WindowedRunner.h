#pragma once
// The windowed program: opens the game window, runs the loop with real frame times
// (paced by vsync) until the window closes or the frame count is reached, and can write
// the last frame as a PNG. F11 toggles full screen, F1 the inspector; losing the focus
// pauses the application (onApplicationPause(true)), regaining it resumes.
#include <string>

#include "engine/app/Window.h"

namespace sky {

class GameLoop;
class WindowOpener;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    int frames = 0;          // 0: until the window is closed
    std::string screenshot;  // when set: written as PNG after the last frame (frames 0 counts as 1)
    bool fullscreen = false;
};

// Exit code: 0 done, 1 the screenshot could not be written or the loop has no renderer,
// 2 no display or no usable OpenGL 3.3 context (a message says what to do).
// The loop must have been made with LoopOptions::headless = false.
int runWindowed(const WindowOptions& options, GameLoop& loop);
// The same with a window already on its way (opened while the first scene loaded).
int runWindowed(const WindowOptions& options, GameLoop& loop, WindowOpener& opener);
WindowConfig windowConfig(const WindowOptions& options);

}  // namespace sky
