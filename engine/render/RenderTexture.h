#pragma once
// A render target: a camera draws into it instead of the screen, and its pixels can be
// read back into an RgbaImage (screenshots, minimaps). Resources of kind "rendertexture":
// NAME.json = {"renderTexture": {"width": 256, "height": 256, "depth": 24}}.
// Headless runs keep the object and its size but draw nothing: a read-back then gives a
// picture of that size filled with the colour the last render cleared it to.
#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace sky {

class RenderTexture : public Texture {
public:
    static constexpr const char* kAssetKind = "rendertexture";
    const char* assetKind() const override { return kAssetKind; }

    RenderTexture(int width, int height, int depthBits = 24);
    static std::shared_ptr<RenderTexture> create(int width, int height, int depthBits = 24);

    int width() const override { return width_; }
    int height() const override { return height_; }
    int depthBits() const { return depthBits_; }
    bool topRowFirst() const override { return false; }
    bool isRenderTarget() const override { return true; }

    // RGBA pixels, top row first. Empty when the target could not be made (too large for
    // the GPU, for example; the log says why).
    RgbaImage readPixels() const;
    // Frees the GPU side now (it comes back when something renders into it again).
    void release();

    // For the renderer.
    void markRendered(const Color& clearColor) { clearColor_ = clearColor, rendered_ = true; }
    bool rendered() const { return rendered_; }
    const Color& clearColor() const { return clearColor_; }

private:
    int width_, height_, depthBits_;
    Color clearColor_ = Color::clear();
    bool rendered_ = false;
};

}  // namespace sky
