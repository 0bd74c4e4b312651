// Gives the UI the render layer's textures for sprites and its DejaVu Sans for texts.
#include <cstdint>

#include "engine/render/Fonts.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiDrawer.h"

namespace sky {
namespace {
const bool registered = [] {
    UiDrawer::setTextureProvider([](const Asset& sprite) {
        SpriteTexture out;
        auto* tex = dynamic_cast<const Texture*>(&sprite);
        if (!tex) return out;
        unsigned handle = tex->nativeHandle();
        if (!handle) return out;
        out.texture = (ImTextureID)(intptr_t)handle;
        if (!tex->topRowFirst()) out.uvMin = {0, 1}, out.uvMax = {1, 0};  // render targets store rows bottom first
        out.size = {(float)tex->width(), (float)tex->height()};
        if (!tex->isRenderTarget()) out.coverage = [tex] { return &tex->alphaCoverage(); };
        return out;
    });
    UiDrawer::setFontProvider([](const std::string&, FontStyle) { return Fonts::large(); });
    return true;
}();
}  // namespace
}  // namespace sky
