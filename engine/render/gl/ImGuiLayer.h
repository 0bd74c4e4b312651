#pragma once
// Dear ImGui on the window: its SDL platform side and its GL3 renderer (both built into
// Debian's libimgui), DejaVu Sans as the font, and one frame per rendered frame in which
// the overlay drawers and the inspector draw.
#include <string>

struct SDL_Window;
union SDL_Event;

namespace sky::gl {

class ImGuiLayer {
public:
    ImGuiLayer(SDL_Window* window, void* glContext);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void processEvent(const SDL_Event& event);
    bool wantsMouse() const;
    bool wantsKeyboard() const;

    void beginFrame();
    void endFrame();  // renders ImGui's draw data into the bound framebuffer

    static const char* fontPath();

private:
    bool inFrame_ = false;
};

}  // namespace sky::gl
