#pragma once
// Dear ImGui on the window: its SDL platform side (built into Debian's libimgui), our own
// renderer of its draw data (UiRenderer), DejaVu Sans as the font, and one frame per
// rendered frame in which the overlay drawers and the inspector draw.
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace sky::gl {

class UiRenderer;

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
    void finishFrame();  // the frame's draw data, on the CPU: no GL call
    void drawFrame();    // the finished draw data into the bound framebuffer

    static const char* fontPath();

private:
    std::unique_ptr<UiRenderer> renderer_;
    bool inFrame_ = false, finished_ = false;
};

}  // namespace sky::gl
