/*
 * Draws each frame through OpenGL and owns the GL-side objects, which are grouped in Gpu.
 * attachWindow() creates them and detachWindow() frees them; in between canDraw() is true, and
 * outside that time render() returns at once and renderCameraNow() only notes the clear colour on
 * a target texture. A frame clears the screen, draws the cameras, puts the UI on top, reads back a
 * capture if one was asked for, and finally copies the counters into the stats.
 */
#include "engine/render/RenderSystem.h"

#include <SDL2/SDL.h>
#include <chrono>
#include <functional>
#include <epoxy/gl.h>
#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Inspector.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlTextures.h"
#include "engine/render/gl/ImGuiLayer.h"
#include "engine/render/gl/SceneRenderer.h"

namespace sky {
namespace {
// The most recently constructed system. The destructor clears it only if it still points to
// itself, so destroying an older system doesn't hide a newer one.
RenderSystem* gInstance = nullptr;

[[maybe_unused]] const bool gRegistered = [] {
    EngineSystem::registerFactory(900, "render", [](const LoopOptions& o) { return std::make_unique<RenderSystem>(o.headless); });
    return true;
}();
}  // namespace

// Keeps the GL and ImGui types out of the header. gpu_ is set only once everything in here has
// been built, apart from the capture target, which waits for the first capture.
struct RenderSystem::Gpu {
    SDL_Window* window = nullptr;
    std::unique_ptr<gl::SceneRenderer> scene;
    std::unique_ptr<gl::ImGuiLayer> imgui;
    std::shared_ptr<RenderTexture> captureTarget;
};

RenderSystem::RenderSystem(bool headless) : headless_(headless), inspector_(std::make_unique<Inspector>()) {
    gInstance = this;
}

RenderSystem::~RenderSystem() {
    // Does nothing if the window side has already detached. If it hasn't, the GL context must
    // still exist here.
    detachWindow();
    if (gInstance == this) gInstance = nullptr;
}

RenderSystem* RenderSystem::instance() { return gInstance; }

bool RenderSystem::canDraw() const { return gpu_ && gpu_->scene; }

bool RenderSystem::attachWindow(SDL_Window* window, void* glContext, std::string* error) {
    // Attaching again first frees what belonged to the previous window, so a failed second attach
    // leaves no renderer at all.
    detachWindow();
    if (headless_) {
        if (error) *error = "the render system was made for a headless loop";
        return false;
    }
    gl::beginContext();
    auto gpu = std::make_unique<Gpu>();
    // Borrowed, not owned: the window has to live until detachWindow().
    gpu->window = window;
    try {
        gpu->scene = std::make_unique<gl::SceneRenderer>();
        gpu->imgui = std::make_unique<gl::ImGuiLayer>(window, glContext);
    } catch (const std::exception& e) {
        // If the ImGui layer throws, the scene renderer already exists and must be freed before
        // the context is ended. gpu_ stays null, so canDraw() remains false.
        gpu.reset();
        gl::endContext();
        if (error) *error = e.what();
        Log::error(std::string("renderer: ") + e.what());
        return false;
    }
    gpu_ = std::move(gpu);
    Log::debug(std::string("renderer: ") + (const char*)glGetString(GL_RENDERER) + ", OpenGL " +
               (const char*)glGetString(GL_VERSION));
    return true;
}

void RenderSystem::detachWindow() {
    if (!gpu_) return;
    // Everything that holds GL objects goes before endContext(). The capture target is released by
    // hand because gpu_.reset(), which drops it, comes after that.
    gpu_->imgui.reset();
    gpu_->scene.reset();
    if (gpu_->captureTarget) gpu_->captureTarget->release();
    gl::releaseBuiltins();
    gl::endContext();
    gpu_.reset();
}

bool RenderSystem::handleEvent(const SDL_Event& e) {
    if (!gpu_ || !gpu_->imgui) return false;
    // ImGui gets the event even while the inspector is hidden, but then the game is free to use it
    // too.
    gpu_->imgui->processEvent(e);
    if (!Inspector::visible()) return false;
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: return gpu_->imgui->wantsMouse();
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return gpu_->imgui->wantsKeyboard();
        default: return false;
    }
}

void RenderSystem::sceneLoaded(Scene& scene) { RenderSettings::applySceneSettings(scene); }

void RenderSystem::renderCameraNow(Camera& cam) {
    if (!canDraw()) {
        // Nothing is drawn, but the clear colour is noted so that readPixels() can return a
        // picture filled with it.
        if (cam.targetTexture) cam.targetTexture->markRendered(cam.effectiveClearColor());
        return;
    }
    if (cam.targetTexture) {
        unsigned fbo = gl::targetFramebuffer(*cam.targetTexture);
        // Without a framebuffer the texture is not marked as rendered.
        if (!fbo) return;
        gpu_->scene->renderCamera(cam, {fbo, cam.targetTexture->width(), cam.targetTexture->height()});
        cam.targetTexture->markRendered(cam.effectiveClearColor());
    } else {
        int w = 1, h = 1;
        SDL_GL_GetDrawableSize(gpu_->window, &w, &h);
        gpu_->scene->renderCamera(cam, {0, w, h});
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Moves the picture out instead of copying it, so it can be taken once for each capture.
RgbaImage RenderSystem::takeCapture() { return std::move(capture_); }

void RenderSystem::render() {
    if (!canDraw()) return;
    auto started = std::chrono::steady_clock::now();
    gl::deleteRetired();
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(gpu_->window, &w, &h);
    // A drawable size of 0 becomes 1, so the capture target and the read-back always have some
    // pixels.
    w = std::max(w, 1), h = std::max(h, 1);
    Screen::setSize(w, h);

    // The screen, or an off-screen copy of it when this frame is captured (a window's own
    // pixels may be covered or off the display).
    unsigned screen = 0;
    bool capturing = captureRequested_;
    // Cleared before drawing, so one request gives at most one capture and isn't retried if the
    // target can't be made.
    captureRequested_ = false;
    if (capturing) {
        auto& ct = gpu_->captureTarget;
        // The target is kept between captures and made anew only when the window size has changed.
        if (!ct || ct->width() != w || ct->height() != h) ct = RenderTexture::create(w, h, 24);
        screen = gl::targetFramebuffer(*ct);
        // The screen is then framebuffer 0, so the frame still reaches the window, just without a
        // capture.
        if (!screen) capturing = false;
    }

    gl::RenderCounters& counters = gpu_->scene->counters();
    // The counters add up over all cameras of this frame. Resetting them here also drops what
    // renderCameraNow() counted since the last frame.
    counters = {};
    glBindFramebuffer(GL_FRAMEBUFFER, screen);
    glViewport(0, 0, w, h);
    // glClear obeys the scissor box and the write masks, so what earlier drawing left set could
    // keep part of the screen from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The UI's draw data is made while the first shadow map rasterises, when the game thread
    // would otherwise wait for it; without shadows, after the cameras. It is drawn last.
    bool uiBuilt = false;
    // Each camera is handed this function and it is called once more after them. The flag lets
    // only the first call work, since beginFrame() and finishFrame() belong together once per
    // frame.
    auto buildUi = [&] {
        if (uiBuilt) return;
        uiBuilt = true;
        gpu_->imgui->beginFrame();
        // An overlay that throws is logged, and the ImGui frame already begun is still finished.
        try {
            Overlay::drawAll(*ImGui::GetBackgroundDrawList(), w, h);
        } catch (const std::exception& e) {
            Log::error(std::string("overlay drawing failed: ") + e.what());
        }
        // These are the previous frame's figures, as stats_ is filled in at the end of render().
        inspector_->draw(stats_);
        gpu_->imgui->finishFrame();
    };
    // This copy captures by reference, so it shares uiBuilt with the direct call below.
    const std::function<void()> whileShadowsRaster = buildUi;
    for (Camera* cam : Camera::allCameras()) {
        if (cam->targetTexture) {
            unsigned fbo = gl::targetFramebuffer(*cam->targetTexture);
            // Skips this camera only; the others are still drawn.
            if (!fbo) continue;
            gpu_->scene->renderCamera(*cam, {fbo, cam->targetTexture->width(), cam->targetTexture->height()},
                                      whileShadowsRaster);
            cam->targetTexture->markRendered(cam->effectiveClearColor());
        } else {
            gpu_->scene->renderCamera(*cam, {screen, w, h}, whileShadowsRaster);
        }
    }

    // A camera may have left its own target and viewport set, and the UI has to land on the
    // screen.
    glBindFramebuffer(GL_FRAMEBUFFER, screen);
    glViewport(0, 0, w, h);
    buildUi();
    gpu_->imgui->drawFrame();

    if (capturing) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screen);
        capture_ = gl::readFramebuffer(w, h);
        // The frame was drawn off-screen, so it is copied to the window after the read-back;
        // otherwise the window would miss this frame.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // At most 10 errors are logged over the life of this object, so one that returns every frame
    // doesn't flood the log. glGetError is still called after that, which clears the error flag.
    if (GLenum err = glGetError(); err != GL_NO_ERROR && glErrorsLogged_ < 10) {
        ++glErrorsLogged_;
        Log::error("renderer: GL error " + std::to_string(err));
    }
    stats_.cameras = counters.cameras;
    stats_.drawCalls = counters.drawCalls;
    stats_.batches = counters.batches;
    stats_.instances = counters.instances;
    stats_.culled = counters.culled;
    stats_.shadowCasters = counters.shadowCasters;
    stats_.particles = counters.particles;
    stats_.triangles = counters.triangles;
    stats_.shadowTriangles = counters.shadowTriangles;
    // Time spent on the CPU; the GPU may still be working on the frame.
    stats_.frameMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace sky
