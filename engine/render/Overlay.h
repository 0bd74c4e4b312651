#pragma once
// 2D drawing over the 3D frame (the UI canvases, the ad overlay, the inspector): each
// drawer is called once per rendered frame, in order, with ImGui's foreground-free
// background draw list of the main viewport and the frame size in pixels.
#include <functional>

struct ImDrawList;

namespace sky {

class Overlay {
public:
    using Drawer = std::function<void(ImDrawList& list, int width, int height)>;
    // Lower order draws first (underneath). Returns an id for remove().
    static int add(int order, Drawer drawer);
    static void remove(int id);
    static void drawAll(ImDrawList& list, int width, int height);
};

}  // namespace sky
