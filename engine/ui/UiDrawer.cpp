/*
 * Draws canvases by collecting each one's nodes and letting their graphics draw themselves through
 * the helpers here. Shapes arrive as points in a unit square with y up, are stretched over the
 * local rectangle lo..hi, and go through UiFrame::screenPoint to pixels. drawFan and drawPicture
 * set the texture and leave the vertices to writeFan and writePieces, which expect it to be
 * current. The texture and font hooks are shared static state and may be unset.
 */
#include "engine/ui/UiDrawer.h"

#include <algorithm>

#include <imgui_internal.h>  // the draw list's white pixel

#include "engine/core/AlphaCoverage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTree.h"

namespace sky {
namespace {
// Function statics: other layers install their hooks during static initialisation.
UiDrawer::TextureProvider& textures() {
    static UiDrawer::TextureProvider p;
    return p;
}
UiDrawer::FontProvider& fonts() {
    static UiDrawer::FontProvider p;
    return p;
}
}  // namespace

void UiDrawer::setTextureProvider(TextureProvider p) { textures() = std::move(p); }
void UiDrawer::setFontProvider(FontProvider p) { fonts() = std::move(p); }

// With no provider the result has a null texture, which the drawing code takes as plain colour.
SpriteTexture UiDrawer::textureFor(const Asset& sprite) { return textures() ? textures()(sprite) : SpriteTexture{}; }

// A provider may return null for a font it lacks; ImGui's current font then stands in. GetFont()
// needs a context, hence the test.
ImFont* UiDrawer::fontFor(const std::string& name, FontStyle style) {
    if (fonts())
        if (ImFont* f = fonts()(name, style)) return f;
    return ImGui::GetCurrentContext() ? ImGui::GetFont() : nullptr;
}

ImU32 UiDrawer::pack(const Color& c) {
    // Clamps first, since a value above 1 would spill into the neighbouring channel's bits. Adding
    // 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.
    auto b = [](float v) { return (ImU32)(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (b(c.a) << IM_COL32_A_SHIFT) | (b(c.b) << IM_COL32_B_SHIFT) | (b(c.g) << IM_COL32_G_SHIFT) |
           (b(c.r) << IM_COL32_R_SHIFT);
}

namespace {
// The fan's triangles into the list, with the texture already current.
void writeFan(ImDrawList& list, const UiFrame& frame, const glm::vec2& lo, const glm::vec2& hi,
              const std::vector<glm::vec2>& fan, const SpriteTexture& tex, ImU32 colour) {
    const bool textured = tex.texture != nullptr;
    const ImVec2 white = list._Data->TexUvWhitePixel;
    const int n = (int)fan.size();
    // A fan of n points makes n - 2 triangles, so a quad reserves 6 indices and 4 vertices. The
    // writes below must match these counts exactly.
    list.PrimReserve((n - 2) * 3, n);
    // Read after PrimReserve, which may start a new vertex offset and set the current index back
    // to 0.
    const ImDrawIdx first = (ImDrawIdx)list._VtxCurrentIdx;
    for (const glm::vec2& u : fan) {
        glm::vec2 p = frame.screenPoint(lo + u * (hi - lo));
        ImVec2 uv = white;
        // v is flipped because unit y runs up and texture rows run down: u.y = 1 takes uvMin.y,
        // the top edge.
        if (textured) uv = ImVec2(tex.uvMin.x + u.x * (tex.uvMax.x - tex.uvMin.x), tex.uvMin.y + (1 - u.y) * (tex.uvMax.y - tex.uvMin.y));
        list.PrimWriteVtx(ImVec2(p.x, p.y), uv, colour);
    }
    // Each triangle shares the first point: a quad becomes 0,1,2 and 0,2,3.
    for (int i = 2; i < n; ++i) {
        list.PrimWriteIdx(first);
        list.PrimWriteIdx((ImDrawIdx)(first + i - 1));
        list.PrimWriteIdx((ImDrawIdx)(first + i));
    }
}

// The picture's pieces (triangles in its cells, x right and y down), with its texture
// already current.
void writePieces(ImDrawList& list, const UiFrame& frame, const glm::vec2& lo, const glm::vec2& hi,
                 const AlphaCoverage& cover, const SpriteTexture& tex, ImU32 colour) {
    // piecePoints is a flat list of x, y pairs, so it holds half as many points as numbers.
    const int points = (int)cover.piecePoints.size() / 2;
    list.PrimReserve((int)cover.pieceTriangles.size(), points);
    const ImDrawIdx first = (ImDrawIdx)list._VtxCurrentIdx;
    for (int i = 0; i < points; ++i) {
        // Cells to unit square, turning y over: with 8 columns and 8 rows, the point (2, 2)
        // becomes (0.25, 0.75).
        const glm::vec2 u(cover.piecePoints[2 * i] / (float)cover.columns,
                          1.0f - cover.piecePoints[2 * i + 1] / (float)cover.rows);
        const glm::vec2 p = frame.screenPoint(lo + u * (hi - lo));
        const ImVec2 uv(tex.uvMin.x + u.x * (tex.uvMax.x - tex.uvMin.x), tex.uvMin.y + (1 - u.y) * (tex.uvMax.y - tex.uvMin.y));
        list.PrimWriteVtx(ImVec2(p.x, p.y), uv, colour);
    }
    for (uint32_t i : cover.pieceTriangles) list.PrimWriteIdx((ImDrawIdx)(first + i));
}
}  // namespace

void UiDrawer::drawFan(UiDrawContext& ctx, const UiFrame& frame, const glm::vec2& lo, const glm::vec2& hi,
                       const std::vector<glm::vec2>& fan, const SpriteTexture& tex, ImU32 colour) {
    // Fewer than three points enclose nothing and would make the triangle count in writeFan zero
    // or negative.
    if (fan.size() < 3) return;
    ImDrawList& list = *ctx.list;
    // Without a texture of its own the fan samples the white pixel, so the list's current texture
    // must be the font atlas.
    if (tex.texture) list.PushTextureID(tex.texture);
    writeFan(list, frame, lo, hi, fan, tex, colour);
    if (tex.texture) list.PopTextureID();
}

void UiDrawer::drawPicture(UiDrawContext& ctx, const UiFrame& frame, const glm::vec2& lo, const glm::vec2& hi,
                           const SpriteTexture& tex, ImU32 colour) {
    static const std::vector<glm::vec2> kWhole{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Shrunk on screen, its mipmaps spread a pixel further than the cells allow for.
    const glm::vec2 onScreen(glm::length(frame.screenPoint({hi.x, lo.y}) - frame.screenPoint(lo)),
                             glm::length(frame.screenPoint({lo.x, hi.y}) - frame.screenPoint(lo)));
    // Edge lengths are compared, so a rotated picture is judged properly. The 1% slack absorbs
    // rounding: a sprite 100 pixels wide counts as shrunk at 98 but not at 99.5.
    const bool shrunk = onScreen.x < tex.size.x * 0.99f || onScreen.y < tex.size.y * 0.99f;
    // Where it shows is worked out (once a picture) only for what may gain from it.
    const AlphaCoverage* cover = tex.texture && tex.coverage && !shrunk ? tex.coverage() : nullptr;
    // When more than three quarters of the picture shows, cutting it up saves too little, and one
    // quad is drawn.
    if (!cover || cover->empty() || cover->shownFraction > 0.75f) {
        drawFan(ctx, frame, lo, hi, kWhole, tex, colour);
        return;
    }
    // Its pieces, then each row of the other cells (top first) as its runs of shown cells;
    // unit y runs bottom up. (A list's indices are 16-bit: a picture of more points than
    // a list holds is drawn as runs alone.)
    ImDrawList& list = *ctx.list;
    list.PushTextureID(tex.texture);
    const bool pieces = !cover->pieceTriangles.empty() && cover->piecePoints.size() / 2 < 30000;
    if (pieces) writePieces(list, frame, lo, hi, *cover, tex, colour);
    // Cells already covered by a piece are left out, because drawing them twice would blend
    // translucent pixels twice.
    auto run = [&](int c, int r) { return cover->shown(c, r) && !(pieces && cover->inPiece[(size_t)r * cover->columns + c]); };
    std::vector<glm::vec2> quad(4);
    for (int r = 0; r < cover->rows; ++r) {
        const float top = 1.0f - (float)r / (float)cover->rows, bottom = 1.0f - (float)(r + 1) / (float)cover->rows;
        for (int c = 0; c < cover->columns;) {
            if (!run(c, r)) {
                ++c;
                continue;
            }
            // Extends the run to the first cell that is not wanted. With columns 0110 it starts at
            // 1 and ends at 3, giving left 0.25 and right 0.75. It holds at least one cell, so c =
            // end moves on.
            int end = c;
            while (end < cover->columns && run(end, r)) ++end;
            const float left = (float)c / (float)cover->columns, right = (float)end / (float)cover->columns;
            quad[0] = {left, bottom}, quad[1] = {right, bottom}, quad[2] = {right, top}, quad[3] = {left, top};
            writeFan(list, frame, lo, hi, quad, tex, colour);
            c = end;
        }
    }
    list.PopTextureID();
}

void UiDrawer::drawCanvas(Canvas& canvas, UiDrawContext& ctx) {
    // Kept between calls to reuse its memory. A graphic's draw() must not call drawCanvas() on the
    // same thread, since that would clear the list being walked here.
    static thread_local std::vector<UiNode> nodes;
    nodes.clear();
    UiTree::collect(canvas, ctx.screen, nodes);
    for (const UiNode& n : nodes) {
        if (n.group.alpha <= 0.0f) continue;
        n.graphic->draw(ctx, n.frame, n.group.alpha);
    }
}

void UiDrawer::drawAll(ImDrawList& list, int width, int height) {
    glm::vec2 screen((float)width, (float)height);
    // Set before drawing so that Ui::raycast tests against the same layout that is on screen.
    Ui::setScreenSize(screen);
    UiDrawContext ctx{&list, screen};
    for (Canvas* c : Canvas::rootCanvases()) drawCanvas(*c, ctx);
}

}  // namespace sky
