/*
 * Copies a rectangle of the bound framebuffer into a texture kept between calls, then draws that
 * texture back through the blur shader. The copy has to come first, since a pass cannot reliably
 * read the picture it is writing.
 */
#include "engine/render/gl/PostEffects.h"

#include <algorithm>
#include <epoxy/gl.h>

#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/Shaders.h"

namespace sky::gl {

PostEffects::PostEffects()
    : blur_(std::make_unique<Program>("radial blur", shaders::kFullscreenVertex, shaders::kRadialBlurFragment)) {
    // Core profile contexts need a vertex array bound to draw, even one without attributes.
    glGenVertexArrays(1, &vao_);
}

PostEffects::~PostEffects() {
    releaseCapture();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void PostEffects::releaseCapture() {
    if (color_) glDeleteTextures(1, &color_);
    // A zero name makes the next capture() allocate again, even at the same size.
    color_ = 0;
    width_ = height_ = 0;
}

unsigned PostEffects::capture(int x, int y, int w, int h) {
    if (!color_ || w != width_ || h != height_) {
        releaseCapture();
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps; with only level 0 the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        width_ = w;
        height_ = h;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h);
    return color_;
}

void PostEffects::drawFullscreen() {
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void PostEffects::radialBlur(unsigned src, const glm::vec2& center, float intensity, int samples) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    blur_->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src);
    blur_->set("uSource", 0);
    blur_->set("uCenter", center);
    blur_->set("uIntensity", intensity);
    // A request for 1 sample becomes 2, and one for 100 becomes 32.
    blur_->set("uSamples", std::clamp(samples, 2, 32));
    drawFullscreen();
}

}  // namespace sky::gl
