#pragma once
// The render layer of the frame ("render"). With a window it draws every enabled camera
// (lowest depth first), then the 2D overlay and the inspector through ImGui. Headless it
// keeps every render object (cameras, materials, quality, render targets) but makes no
// GL call. Either way it applies each scene's render settings when the scene loads.
#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/RgbaImage.h"

struct SDL_Window;
union SDL_Event;

namespace sky {

class Camera;
class Inspector;

struct RenderStatsView {
    int cameras = 0;
    int drawCalls = 0;      // instanced draws, sky, particles and post passes
    int batches = 0;        // mesh batches of the main passes
    int instances = 0;      // mesh renderers drawn by the main passes
    int culled = 0;         // mesh renderers the main passes left out as outside the view
    int shadowCasters = 0;
    int particles = 0;
    long triangles = 0;        // submitted by the main passes
    long shadowTriangles = 0;  // submitted to the shadow map
    float frameMs = 0;      // CPU time of the last render()
};

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(bool headless);
    ~RenderSystem() override;
    const char* name() const override { return "render"; }
    void render() override;
    void sceneLoaded(Scene& scene) override;

    static RenderSystem* instance();  // the live one, or null
    bool headless() const { return headless_; }

    // The window side (engine/app) hands over its window with the GL context current.
    // GL objects are made here and later on first use. False (and *error) when the
    // context cannot run the renderer.
    bool attachWindow(SDL_Window* window, void* glContext, std::string* error = nullptr);
    void detachWindow();  // frees every GL object; call before the context goes
    bool canDraw() const;

    // Window events: ImGui sees them first; true when the inspector has the mouse or the
    // keyboard and the game should ignore the event.
    bool handleEvent(const SDL_Event& event);

    // Draws one camera now (Camera::render).
    void renderCameraNow(Camera& camera);

    // The next render() keeps a copy of the finished frame (with the overlay).
    void requestCapture() { captureRequested_ = true; }
    bool hasCapture() const { return !capture_.empty(); }
    RgbaImage takeCapture();

    const RenderStatsView& stats() const { return stats_; }

private:
    struct Gpu;
    bool headless_;
    std::unique_ptr<Gpu> gpu_;
    std::unique_ptr<Inspector> inspector_;
    bool captureRequested_ = false;
    RgbaImage capture_;
    RenderStatsView stats_;
    int glErrorsLogged_ = 0;
};

}  // namespace sky
