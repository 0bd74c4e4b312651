// A picture that is mostly transparent (the speed streaks over the whole screen) is drawn
// as the cells where it shows, and nothing it shows is cut off.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>

#include "engine/core/AlphaCoverage.h"
#include "engine/ui/UiDrawer.h"
#include "engine/ui/UiFrame.h"

using namespace sky;

namespace {
RgbaImage clearPicture(int w, int h) {
    RgbaImage img;
    img.width = w, img.height = h;
    img.rgba.assign((size_t)w * h * 4, 0);
    return img;
}
void show(RgbaImage& img, int x, int y) { img.rgba[((size_t)y * img.width + x) * 4 + 3] = 255; }

std::vector<std::pair<int, int>> shownCells(const AlphaCoverage& c) {
    std::vector<std::pair<int, int>> out;
    for (int r = 0; r < c.rows; ++r)
        for (int col = 0; col < c.columns; ++col)
            if (c.shown(col, r)) out.emplace_back(col, r);
    return out;
}
}  // namespace

TEST(PictureCoverage, MarksTheCellsAPixelAndItsFilteringReach) {
    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        int x, y;
        Cells cells;
    } cases[] = {
        {5, 5, {{1, 1}}},                           // inside a 4-pixel cell: that cell alone
        {4, 5, {{0, 1}, {1, 1}}},                   // on a cell's left edge: its neighbour too
        {3, 3, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},   // at a corner: four cells
        {15, 0, {{3, 0}}},                          // at the picture's corner: no cell beyond it
    };
    for (const Case& c : cases) {
        RgbaImage img = clearPicture(16, 16);
        show(img, c.x, c.y);
        AlphaCoverage cover = AlphaCoverage::of(img, 4);
        ASSERT_EQ(cover.columns, 4);
        ASSERT_EQ(cover.rows, 4);
        EXPECT_EQ(shownCells(cover), c.cells) << "pixel " << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(cover.shownFraction, (float)c.cells.size() / 16);
    }
    EXPECT_EQ(AlphaCoverage::of(clearPicture(16, 16)).shownFraction, 0.0f);
    EXPECT_TRUE(AlphaCoverage::of(RgbaImage{}).empty());
    // A big picture keeps to the grid's limit.
    AlphaCoverage big = AlphaCoverage::of(clearPicture(1024, 300), 4, 64);
    EXPECT_EQ(big.columns, 64);
    EXPECT_EQ(big.rows, 64);
}

TEST(PictureCoverage, DrawsTheShownRunsOnlyAndTheWholeOfAFullPicture) {
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1280, 720);
    unsigned char* pixels;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);

    // 16 x 16 pixels of 4 x 4 cells drawn over 160 x 160 screen pixels at the top left.
    UiFrame frame;
    frame.toScreen = glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, -1, 0), glm::vec3(0, 160, 1));  // y up to y down
    frame.min = {0, 0}, frame.max = {160, 160};
    glm::vec2 pictureSize(16, 16);  // magnified ten times
    int asked = 0;                  // times the drawer asked where the picture shows
    auto drawnArea = [&](const AlphaCoverage* cover, float& minX, float& maxX, float& minY, float& maxY) {
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        int vb = list->VtxBuffer.Size, ib = list->IdxBuffer.Size;
        SpriteTexture tex;
        tex.texture = (ImTextureID)(intptr_t)7;
        if (cover) tex.coverage = [cover, &asked] { return ++asked, cover; };
        tex.size = pictureSize;
        UiDrawContext dc{list, {1280, 720}};
        UiDrawer::drawPicture(dc, frame, frame.min, frame.max, tex, IM_COL32_WHITE);
        double area = 0;
        minX = minY = 1e9f, maxX = maxY = -1e9f;
        for (int i = ib; i + 2 < list->IdxBuffer.Size; i += 3) {
            ImVec2 a = list->VtxBuffer[list->IdxBuffer[i]].pos, b = list->VtxBuffer[list->IdxBuffer[i + 1]].pos,
                   c = list->VtxBuffer[list->IdxBuffer[i + 2]].pos;
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
        }
        for (int v = vb; v < list->VtxBuffer.Size; ++v) {
            ImVec2 p = list->VtxBuffer[v].pos;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        ImGui::EndFrame();
        return area;
    };
    float x0, x1, y0, y1;
    // One pixel near the top right: the top right cell, 40 x 40 screen pixels.
    RgbaImage img = clearPicture(16, 16);
    show(img, 13, 1);
    AlphaCoverage cover = AlphaCoverage::of(img, 4);
    EXPECT_DOUBLE_EQ(drawnArea(&cover, x0, x1, y0, y1), 40.0 * 40.0);
    EXPECT_EQ(std::vector<float>({x0, x1, y0, y1}), std::vector<float>({120, 160, 0, 40}));

    // A row of three shown cells is one run; an unknown or mostly shown picture is one quad.
    img = clearPicture(16, 16);
    for (int x = 4; x <= 8; ++x) show(img, x, 9);  // with their neighbours pixels 3..9: cells 0..2
    cover = AlphaCoverage::of(img, 4);
    EXPECT_DOUBLE_EQ(drawnArea(&cover, x0, x1, y0, y1), 120.0 * 40.0);
    EXPECT_DOUBLE_EQ(drawnArea(nullptr, x0, x1, y0, y1), 160.0 * 160.0);
    // Shrunk below its own size its mipmaps reach further than a cell's margin: all of it,
    // without working out where it shows.
    pictureSize = {256, 256};
    asked = 0;
    EXPECT_DOUBLE_EQ(drawnArea(&cover, x0, x1, y0, y1), 160.0 * 160.0);
    EXPECT_EQ(asked, 0);
    pictureSize = {16, 16};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) show(img, x, y);
    cover = AlphaCoverage::of(img, 4);
    EXPECT_DOUBLE_EQ(drawnArea(&cover, x0, x1, y0, y1), 160.0 * 160.0);
    ImGui::DestroyContext(ctx);
}

namespace {
bool insideTriangle(const AlphaCoverage& c, size_t t, float x, float y) {
    auto pt = [&](size_t k) { return glm::vec2(c.piecePoints[2 * c.pieceTriangles[t + k]], c.piecePoints[2 * c.pieceTriangles[t + k] + 1]); };
    const glm::vec2 a = pt(0), b = pt(1), d = pt(2), p(x, y);
    auto side = [](glm::vec2 o, glm::vec2 u, glm::vec2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    const float s0 = side(a, b, p), s1 = side(b, d, p), s2 = side(d, a, p);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}
}  // namespace

// A straight streak is a handful of triangles over its cells; a ring, whose hull would take
// in its whole hole, stays as its runs. Whatever a piece stands for, it covers all of it.
TEST(PictureCoverage, StraightGroupsOfCellsBecomeAFewTrianglesThatCoverThem) {
    struct Case {
        const char* what;
        bool streak;
        bool pieces;
        size_t maxTriangles;
    } cases[] = {{"diagonal streak", true, true, 24}, {"ring", false, false, 0}};
    for (const Case& k : cases) {
        RgbaImage img = clearPicture(64, 64);
        for (int i = 4; i < 60; ++i) {
            if (k.streak) show(img, i, i / 2 + 10);
            else show(img, i, 4), show(img, i, 59), show(img, 4, i), show(img, 59, i);
        }
        AlphaCoverage cover = AlphaCoverage::of(img, 2);
        ASSERT_EQ(cover.inPiece.size(), cover.cells.size());
        int rowsShown = 0;
        for (int r = 0; r < cover.rows; ++r)
            for (int col = 0; col < cover.columns; ++col)
                if (cover.shown(col, r)) {
                    ++rowsShown;
                    break;
                }
        const size_t triangles = cover.pieceTriangles.size() / 3;
        if (k.pieces) {
            EXPECT_GT(triangles, 0u) << k.what;
            EXPECT_LE(triangles, k.maxTriangles) << k.what << " (its runs would be " << 2 * rowsShown << " or more)";
        } else {
            EXPECT_EQ(triangles, 0u) << k.what;
        }
        for (int r = 0; r < cover.rows; ++r)
            for (int col = 0; col < cover.columns; ++col) {
                if (!cover.shown(col, r)) {
                    EXPECT_EQ(cover.inPiece[(size_t)r * cover.columns + col], 0);
                    continue;
                }
                if (!cover.inPiece[(size_t)r * cover.columns + col]) {
                    EXPECT_FALSE(k.pieces) << k.what << ": cell " << col << "," << r << " left out";
                    continue;
                }
                // The cell's middle and its corners (just inside) each lie in some triangle.
                for (glm::vec2 p : {glm::vec2(0.5f, 0.5f), glm::vec2(0.01f, 0.01f), glm::vec2(0.99f, 0.01f),
                                    glm::vec2(0.01f, 0.99f), glm::vec2(0.99f, 0.99f)}) {
                    bool in = false;
                    for (size_t t = 0; t < cover.pieceTriangles.size() && !in; t += 3)
                        in = insideTriangle(cover, t, (float)col + p.x, (float)r + p.y);
                    EXPECT_TRUE(in) << k.what << ": cell " << col << "," << r << " point " << p.x << "," << p.y;
                }
            }
    }
}
