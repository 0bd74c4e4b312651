#pragma once
// The size of the game's screen in pixels and its full-screen state. The window sets the
// size (and keeps it current on resizes); headless runs keep the size they were given.
// Full-screen requests are applied by the window at the next frame.
namespace sky {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void setSize(int width, int height);

    static bool fullScreen() { return fullScreen_; }
    static void setFullScreen(bool on) { fullScreen_ = on; }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline bool fullScreen_ = false;
};

}  // namespace sky
