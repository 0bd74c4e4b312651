#pragma once
// Uploads textures and cube maps on first use (and again after they change), and makes
// the framebuffers of render targets. Everything answers 0 / empty without a context.
#include "engine/core/RgbaImage.h"

namespace sky {
class Texture;
class CubeMap;
class RenderTexture;
}  // namespace sky

namespace sky::gl {

bool contextAlive();
unsigned textureName(const Texture& texture);
unsigned cubeMapName(const CubeMap& cube);
// Makes (or keeps) the colour texture and depth buffer of a target; returns its
// framebuffer, 0 when the GPU refuses the size.
unsigned targetFramebuffer(const RenderTexture& target);
RgbaImage readRenderTexture(const RenderTexture& target);
void releaseTarget(const RenderTexture& target);
// Reads the bound read framebuffer (w x h from the origin) as top-row-first RGBA.
RgbaImage readFramebuffer(int width, int height);

unsigned whiteTexture();  // 1x1 white, for materials without a texture
unsigned dotTexture();    // soft round particle
void releaseBuiltins();   // before the context goes away

}  // namespace sky::gl
