#pragma once
// Full-screen passes: the radial blur, reading a scratch target the camera drew into first.
#include <glm/glm.hpp>
#include <memory>

namespace sky::gl {

class Program;

class PostEffects {
public:
    PostEffects();
    ~PostEffects();

    // A colour and depth target of exactly w x h; returns its framebuffer (0 on failure).
    unsigned scratch(int width, int height);
    unsigned scratchTexture() const { return color_; }
    // The target is about 7 MB at 1280x720: held only while a blur is drawn.
    void releaseScratch();

    // Draw into the bound framebuffer and viewport.
    void radialBlur(unsigned sourceTexture, const glm::vec2& center, float intensity, int samples);
    void drawFullscreen();  // binds its empty vertex array and draws one triangle

private:
    std::unique_ptr<Program> blur_;
    unsigned vao_ = 0, framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace sky::gl
