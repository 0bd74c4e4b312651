#pragma once
// Full-screen passes: the radial blur, reading a copy of what the camera has just drawn.
#include <glm/glm.hpp>
#include <memory>

namespace sky::gl {

class Program;

class PostEffects {
public:
    PostEffects();
    ~PostEffects();

    // Copies the w x h picture at x, y of the bound framebuffer into the capture texture
    // (made or resized first) and returns that texture. The camera draws where
    // it always does, so no second colour and depth target (and no second set of the
    // driver's shader variants for one) is needed while a blur shows.
    unsigned capture(int x, int y, int width, int height);
    // The capture is about 4 MB at 1280x720: held only while a blur is drawn.
    void releaseCapture();

    // Draw into the bound framebuffer and viewport.
    void radialBlur(unsigned sourceTexture, const glm::vec2& center, float intensity, int samples);
    void drawFullscreen();  // binds its empty vertex array and draws one triangle

private:
    std::unique_ptr<Program> blur_;
    unsigned vao_ = 0, color_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace sky::gl
