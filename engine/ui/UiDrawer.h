#pragma once
// Draws the canvases into an ImGui draw list (windowed mode; the render layer calls it
// through the overlay list). The render layer supplies textures for sprites and fonts
// for texts through the two hooks; without them images draw as plain colour and texts
// use ImGui's current font.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include "engine/ui/Text.h"

namespace sky {

class Asset;
class Canvas;
struct AlphaCoverage;
struct UiFrame;

struct SpriteTexture {
    ImTextureID texture = nullptr;  // nullptr: draw colour only
    glm::vec2 uvMin{0, 0};          // ImGui texture coordinates (0,0 top left)
    glm::vec2 uvMax{1, 1};
    glm::vec2 size{0, 0};           // the sprite's size in pixels, for preserveAspect
    // Where the picture shows, worked out on first asking; empty when not known.
    std::function<const AlphaCoverage*()> coverage;
};

struct UiDrawContext {
    ImDrawList* list = nullptr;
    glm::vec2 screen{0};
};

class UiDrawer {
public:
    using TextureProvider = std::function<SpriteTexture(const Asset& sprite)>;
    using FontProvider = std::function<ImFont*(const std::string& fontName, FontStyle style)>;
    static void setTextureProvider(TextureProvider provider);
    static void setFontProvider(FontProvider provider);
    static SpriteTexture textureFor(const Asset& sprite);
    static ImFont* fontFor(const std::string& fontName, FontStyle style);  // nullptr without an ImGui context

    // Every root canvas, bottom first, over a screen of width x height pixels.
    static void drawAll(ImDrawList& list, int width, int height);
    static void drawCanvas(Canvas& canvas, UiDrawContext& ctx);

    // Colour as ImGui packs it.
    static ImU32 pack(const Color& c);
    // A fan of points in the unit square of the local rectangle lo..hi, textured with
    // `tex` (or the atlas's white pixel) and tinted with `colour`.
    static void drawFan(UiDrawContext& ctx, const UiFrame& frame, const glm::vec2& lo, const glm::vec2& hi,
                        const std::vector<glm::vec2>& unitFan, const SpriteTexture& tex, ImU32 colour);
    // The whole textured rectangle lo..hi, as the runs of cells where the picture shows
    // when that is well under all of it (one quad otherwise).
    static void drawPicture(UiDrawContext& ctx, const UiFrame& frame, const glm::vec2& lo, const glm::vec2& hi,
                            const SpriteTexture& tex, ImU32 colour);
};

}  // namespace sky
