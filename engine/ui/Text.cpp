/*
 * Draws text by splitting it into lines, placing each by the alignment and adding its glyphs to
 * the draw list. Measuring is done in pixels, so the font size and box are first multiplied by the
 * canvas scale. An upright box gets its glyphs directly at their screen place; a turned or scaled
 * one gets them around the origin, and their vertices are then mapped through the element's axes.
 */
#include "engine/ui/Text.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/UiDrawer.h"
#include "engine/ui/UiFrame.h"

SKY_ENUM(sky::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
         "LowerLeft", "LowerCenter", "LowerRight")
SKY_ENUM(sky::FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic")

namespace sky {

SKY_REGISTER(Text) {
    t.field("text", &Text::text);
    t.field("font", &Text::font);
    t.field("fontSize", &Text::fontSize);
    t.field("fontStyle", &Text::fontStyle);
    t.field("alignment", &Text::alignment);
    t.field("wrap", &Text::wrap);
    t.field("lineSpacing", &Text::lineSpacing);
    t.method("SetText", &Text::setText);
}

namespace {
struct Line {
    const char* begin;
    const char* end;
    float width;
};

// Breaks the text into lines: at newlines, and at word boundaries beyond wrapWidth.
std::vector<Line> layout(const ImFont& font, float size, const std::string& text, float wrapWidth) {
    std::vector<Line> lines;
    const char* p = text.data();
    const char* end = p + text.size();
    const float scale = size / font.FontSize;
    for (;;) {
        const char* nl = p;
        while (nl < end && *nl != '\n') ++nl;
        const char* s = p;
        // The body runs at least once, so an empty line still gets an entry and keeps its height.
        do {
            const char* e = nl;
            if (wrapWidth > 0) {
                e = font.CalcWordWrapPositionA(scale, s, nl, wrapWidth);
                if (e <= s) e = s + 1 <= nl ? s + 1 : nl;  // a word wider than the box still advances
            }
            // Trailing spaces and carriage returns are left out of the width, or they would push
            // centred and right-aligned lines to the left.
            const char* trimmed = e;
            while (trimmed > s && (trimmed[-1] == ' ' || trimmed[-1] == '\r')) --trimmed;
            lines.push_back({s, trimmed, font.CalcTextSizeA(size, FLT_MAX, 0.0f, s, trimmed).x});
            // Continues from the untrimmed break and drops the spaces after it, so a wrapped line
            // does not start indented.
            s = e;
            while (s < nl && *s == ' ') ++s;
        } while (s < nl);
        // A newline at the very end goes round once more: the letter a and a newline make two
        // lines, the second empty, and both count in the height.
        if (nl == end) break;
        p = nl + 1;
    }
    return lines;
}
}  // namespace

void Text::draw(UiDrawContext& ctx, const UiFrame& frame, float groupAlpha) const {
    if (text.empty() || fontSize <= 0) return;
    Color c = finalColor(groupAlpha);
    if (c.a <= 0.0f) return;
    ImFont* imFont = UiDrawer::fontFor(font, fontStyle);
    if (!imFont) return;

    const float cs = frame.canvasScale > 0 ? frame.canvasScale : 1.0f;
    const float px = fontSize * cs;
    const glm::vec2 boxSize = frame.size() * cs;
    std::vector<Line> lines = layout(*imFont, px, text, wrap ? boxSize.x : 0.0f);
    const float lineHeight = px * lineSpacing;
    const float total = lineHeight * (float)lines.size();

    const int a = (int)alignment;
    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, which gives column 2
    // and row 1.
    const int column = a % 3, row = a / 3;
    // Text taller than the box is not cut here: 50 pixels in a box of 30 start at -10 when centred
    // and spill over both edges.
    float y = row == 0 ? 0.0f : row == 1 ? (boxSize.y - total) * 0.5f : boxSize.y - total;

    // Text space: pixels from the box's top-left corner, x right, y down.
    const glm::vec2 o = frame.screenPoint({frame.min.x, frame.max.y});
    // ex and ey are the screen steps for one text pixel to the right and down; an upright,
    // unscaled box gives (1,0) and (0,1).
    const glm::vec2 ex = frame.screenPoint({frame.min.x + 1.0f / cs, frame.max.y}) - o;
    const glm::vec2 ey = frame.screenPoint({frame.min.x, frame.max.y - 1.0f / cs}) - o;
    const bool upright = std::fabs(ex.x - 1) < 1e-4f && std::fabs(ex.y) < 1e-4f && std::fabs(ey.x) < 1e-4f &&
                         std::fabs(ey.y - 1) < 1e-4f;
    const glm::vec2 base = upright ? o : glm::vec2(0);

    ImDrawList& list = *ctx.list;
    // Remembered so that the mapping below leaves the vertices of earlier elements alone.
    const int firstVertex = list.VtxBuffer.Size;
    const ImU32 colour = UiDrawer::pack(c);
    for (const Line& l : lines) {
        float x = column == 0 ? 0.0f : column == 1 ? (boxSize.x - l.width) * 0.5f : boxSize.x - l.width;
        if (l.end > l.begin)
            list.AddText(imFont, px, ImVec2(base.x + std::round(x), base.y + std::round(y)), colour, l.begin, l.end);
        y += lineHeight;
    }
    if (!upright) {
        // Turned or scaled: map the glyph quads from text space onto the element.
        for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
            ImVec2& v = list.VtxBuffer[i].pos;
            glm::vec2 s = o + ex * v.x + ey * v.y;
            v = ImVec2(s.x, s.y);
        }
    }
}

}  // namespace sky
