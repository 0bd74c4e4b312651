// Our renderer of the UI's draw data against ImGui's own OpenGL renderer on the same
// frame: the same pixels, over every kind of thing the UI draws.
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <string>

#include "GlFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/Inspector.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlTextures.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/core/AlphaCoverage.h"
#include "engine/ui/UiDrawer.h"
#include "engine/ui/UiFrame.h"

using skytest::GlFixture;
using sky::gl::UiRenderer;
using Kind = sky::gl::UiRenderer::Kind;

namespace {

// The position stays zero, since the cases below differ only in uv and colour.
ImDrawVert vert(float u, float v, ImU32 col) {
    ImDrawVert d{};
    d.uv = ImVec2(u, v);
    d.col = col;
    return d;
}

TEST(UiRendererKinds, EachTriangleIsDrawnTheCheapestWayThatShowsTheSame) {
    // ImGui draws plain fills by pointing their uv at a white pixel in the font atlas, where the
    // texture leaves the vertex colour as it is. Only a triangle with all three corners there can
    // do without the texture.
    const float wu = 0.25f, wv = 0.5f;  // the atlas's white pixel
    // One RGB with three alphas, so alpha alone decides: 200 at each corner is still a flat
    // colour, 255 running to 0 needs shading, and 0 at each corner shows nothing whatever the uv.
    const ImU32 opaque = IM_COL32(10, 20, 30, 255), seeThrough = IM_COL32(10, 20, 30, 200),
                clear = IM_COL32(10, 20, 30, 0);
    // atlas says whether the triangle's texture is the font atlas; with false, the same uv counts
    // as an ordinary place in a picture. what names the case when it fails.
    struct Case {
        const char* what;
        ImDrawVert a, b, c;
        bool atlas;
        Kind kind;
    } cases[] = {
        {"opaque fill", vert(wu, wv, opaque), vert(wu, wv, opaque), vert(wu, wv, opaque), true, Kind::Solid},
        {"see-through fill", vert(wu, wv, seeThrough), vert(wu, wv, seeThrough), vert(wu, wv, seeThrough), true,
         Kind::Solid},
        {"fringe fading out", vert(wu, wv, opaque), vert(wu, wv, opaque), vert(wu, wv, clear), true, Kind::SolidShaded},
        {"nothing shows", vert(wu, wv, clear), vert(0.1f, 0.2f, clear), vert(wu, wv, clear), true, Kind::Skip},
        {"glyph", vert(0.1f, 0.2f, opaque), vert(0.3f, 0.2f, opaque), vert(0.3f, 0.4f, opaque), true, Kind::Textured},
        {"glyph corner on the white pixel", vert(wu, wv, opaque), vert(0.3f, 0.2f, opaque), vert(wu, wv, opaque), true,
         Kind::Textured},
        {"shaded glyph", vert(0.1f, 0.2f, opaque), vert(0.3f, 0.2f, seeThrough), vert(0.3f, 0.4f, opaque), true,
         Kind::TexturedShaded},
        // A picture's own texture has no white pixel: the same uv samples it.
        {"picture", vert(wu, wv, opaque), vert(wu, wv, opaque), vert(wu, wv, opaque), false, Kind::Textured},
    };
    for (const Case& c : cases) EXPECT_EQ(UiRenderer::classify(c.a, c.b, c.c, c.atlas, wu, wv), c.kind) << c.what;
}

// Gives frame() a scene of plain black under the UI. The picture test counts on it, taking a pixel
// with any red in it as drawn.
sky::Camera* blackCamera() {
    sky::GameObject* g = sky::createGameObject("Cam");
    g->transform().setPosition({0, 0, -5});
    auto* cam = g->addComponent<sky::Camera>();
    cam->clearFlags = sky::CameraClearFlags::SolidColor;
    cam->backgroundColor = sky::Color::black();
    return cam;
}

// Neighbouring cells differ in both colour and alpha, 255 against 120, so a slip in filtering or
// in blending changes pixels.
std::shared_ptr<sky::Texture> checker() {
    sky::RgbaImage img;
    img.width = img.height = 8;
    img.rgba.resize(8 * 8 * 4);
    for (int i = 0; i < 64; ++i) {
        // Column plus row, even is on: i = 0 is on, i = 8 starts the second row with 0 + 1 and is
        // off, i = 9 is 1 + 1 and on again.
        const bool on = ((i % 8) + (i / 8)) % 2 == 0;
        img.rgba[i * 4 + 0] = on ? 250 : 30;
        img.rgba[i * 4 + 1] = on ? 200 : 60;
        img.rgba[i * 4 + 2] = 90;
        img.rgba[i * 4 + 3] = on ? 255 : 120;
    }
    return sky::Texture::fromImage(std::move(img));
}

// Everything the HUD, the menus, the ads overlay and the inspector put on screen.
void drawEverything(ImDrawList& l, unsigned picture) {
    // Order counts here: shapes overlap and many are see-through, so a renderer that reorders
    // draws wrongly gives other pixels.
    l.AddRectFilled(ImVec2(10, 10), ImVec2(150, 60), IM_COL32(29, 107, 53, 255));                 // opaque panel
    l.AddRectFilled(ImVec2(100, 30), ImVec2(260, 110), IM_COL32(31, 42, 56, 230));                // see-through
    l.AddRectFilled(ImVec2(20, 120), ImVec2(180, 200), IM_COL32(242, 182, 50, 255), 12.0f);       // rounded: fringes
    l.AddRectFilledMultiColor(ImVec2(200, 120), ImVec2(300, 200), IM_COL32(255, 0, 0, 255), IM_COL32(0, 255, 0, 200),
                              IM_COL32(0, 0, 255, 90), IM_COL32(255, 255, 255, 255));            // gradient
    l.AddCircleFilled(ImVec2(360, 80), 50.0f, IM_COL32(0, 0, 0, 160));
    l.AddCircle(ImVec2(360, 80), 60.0f, IM_COL32(255, 255, 255, 255), 0, 3.0f);
    l.AddLine(ImVec2(10, 220), ImVec2(300, 300), IM_COL32(255, 74, 42, 255), 2.5f);              // textured AA line
    l.AddLine(ImVec2(10, 300), ImVec2(300, 220), IM_COL32(58, 160, 255, 128), 7.0f);             // wide: fringed
    l.AddRectFilled(ImVec2(0, 0), ImVec2(400, 300), IM_COL32(255, 255, 255, 0));                  // changes nothing
    l.AddImage((ImTextureID)(intptr_t)picture, ImVec2(300, 200), ImVec2(380, 280), ImVec2(0, 0), ImVec2(1, 1),
               IM_COL32(255, 255, 255, 220));
    l.AddText(sky::Fonts::large(), 48.0f, ImVec2(20, 230), IM_COL32(255, 255, 255, 255), "GAS 56");
    l.AddText(sky::Fonts::large(), 19.5f, ImVec2(150, 60), IM_COL32(255, 209, 102, 230), "CHECKPOINT 2/6");
    l.AddText(sky::Fonts::regular(), 18.0f, ImVec2(205, 160), IM_COL32(232, 238, 247, 255), "Normal Steering");
    // The box below reaches 10 pixels past the clip rectangle on all four sides, so each edge of
    // the clip has something to cut.
    l.PushClipRect(ImVec2(40, 70), ImVec2(120, 95));  // a label cut by its box
    l.AddRectFilled(ImVec2(30, 60), ImVec2(130, 105), IM_COL32(141, 42, 34, 208));
    l.AddText(sky::Fonts::large(), 30.0f, ImVec2(30, 64), IM_COL32(255, 255, 255, 255), "RESTART");
    l.PopClipRect();
    // Enough tiny cells that 16-bit indices need a second vertex offset.
    for (int i = 0; i < 17000; ++i) {
        // 17000 cells of four vertices make 68000, more than the 65536 a 16-bit index can reach.
        // At 130 to a row they take 131 rows and stay inside the 400x300 frame, ending near x =
        // 393 and y = 292.
        const float x = 250.0f + (float)(i % 130) * 1.1f, y = 300.0f - 100.0f + (float)(i / 130) * 0.7f;
        l.AddRectFilled(ImVec2(x, y), ImVec2(x + 0.8f, y + 0.6f), IM_COL32(i % 255, 90, 200, 180));
    }
}

// Both renderers are run through here, so they start from the same cleared target and are read
// back the same way.
sky::RgbaImage drawInto(sky::RenderTexture& target, int w, int h, const std::function<void()>& draw) {
    glBindFramebuffer(GL_FRAMEBUFFER, sky::gl::targetFramebuffer(target));
    glViewport(0, 0, w, h);
    // glClear obeys the scissor rectangle, so one left on by earlier drawing would leave part of
    // the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    // Comes out as 51, 89, 153 in bytes, which the comparison below uses to tell touched pixels
    // from background. Change them together.
    glClearColor(0.2f, 0.35f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    // draw() may have bound another framebuffer, so the target is bound again for reading.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sky::gl::targetFramebuffer(target));
    sky::RgbaImage img = sky::gl::readFramebuffer(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return img;
}

class UiPixels : public GlFixture {
protected:
    void SetUp() override {
        // Set before the fixture's own SetUp, which works with them. The coordinates in these
        // tests are written for 400x300.
        width = 400, height = 300;
        GlFixture::SetUp();
    }
};

TEST_F(UiPixels, OurRendererDrawsWhatImGuisOwnDraws) {
    blackCamera();
    auto picture = checker();
    const unsigned pictureName = sky::gl::textureName(*picture);
    ASSERT_NE(pictureName, 0u);
    int id = sky::Overlay::add(10, [&](ImDrawList& list, int, int) { drawEverything(list, pictureName); });
    sky::Inspector::setVisible(true);  // a window of its own: a second list, clipped
    // Builds the draw data both renderers are given. ImGui keeps it valid until its next frame
    // begins, so no frame() may come between here and the second rendering, though the overlay can
    // already go.
    frame();
    sky::Inspector::setVisible(false);
    sky::Overlay::remove(id);

    ImDrawData* data = ImGui::GetDrawData();
    ASSERT_NE(data, nullptr);
    ASSERT_GE(data->CmdListsCount, 2);
    // Proof that the tiny cells did their work: a command with an offset above 0 means the list
    // outgrew 16-bit indices.
    bool offset = false;
    for (int n = 0; n < data->CmdListsCount; ++n)
        for (const ImDrawCmd& c : data->CmdLists[n]->CmdBuffer) offset = offset || c.VtxOffset > 0;
    EXPECT_TRUE(offset) << "the list should need a second vertex offset";

    auto a = sky::RenderTexture::create(width, height, 24), b = sky::RenderTexture::create(width, height, 24);
    UiRenderer ours;
    sky::RgbaImage mine = drawInto(*a, width, height, [&] { ours.render(*data, width, height); });
    EXPECT_GT(ours.drawCalls(), 4);

    // ImGui's renderer with its own RGBA copy of the same atlas.
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    // ImGui's renderer puts its own font texture into the shared atlas when it creates its
    // objects, so ours is remembered here to be put back.
    const ImTextureID fontId = atlas->TexID;
    ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 330 core"));
    ASSERT_TRUE(ImGui_ImplOpenGL3_CreateDeviceObjects());
    const ImTextureID stockFont = atlas->TexID;
    // Each draw command already carries the texture id it was recorded with, so a new id in the
    // atlas does not reach it. Only commands that match from are changed, which leaves the checker
    // picture alone.
    auto swapFont = [&](ImTextureID from, ImTextureID to) {
        for (int n = 0; n < data->CmdListsCount; ++n)
            for (ImDrawCmd& c : data->CmdLists[n]->CmdBuffer)
                if (c.TextureId == from) c.TextureId = to;
    };
    swapFont(fontId, stockFont);
    sky::RgbaImage stock = drawInto(*b, width, height, [&] { ImGui_ImplOpenGL3_RenderDrawData(data); });
    // The commands go back to our font before the shutdown deletes the stock one, and the atlas id
    // is restored after it, because the shutdown clears that id.
    swapFont(stockFont, fontId);
    ImGui_ImplOpenGL3_Shutdown();
    atlas->SetTexID(fontId);
    // Frees the atlas pixels held in memory for making the stock texture; the textures on the GPU
    // do not need them.
    atlas->ClearTexData();

    ASSERT_EQ(mine.rgba.size(), stock.rgba.size());
    int differ = 0, worst = 0, changed = 0;
    for (size_t i = 0; i < mine.rgba.size(); i += 4) {
        int d = 0;
        // A pixel's difference is that of its worst colour channel. Alpha is left out, as it does
        // not show.
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs((int)mine.rgba[i + k] - (int)stock.rgba[i + k]));
        worst = std::max(worst, d);
        differ += d > 0;
        changed += stock.rgba[i] != 51 || stock.rgba[i + 1] != 89 || stock.rgba[i + 2] != 153;
    }
    // At least 30000 of the 120000 pixels must have left the background, so two empty pictures
    // cannot pass as equal.
    EXPECT_GT(changed, width * height / 4) << "the UI should cover much of the frame";
    EXPECT_EQ(differ, 0) << "worst difference " << worst;
}

// Buttons of the HUD: a panel and its label each. Apart, all panels go in one draw and all
// labels in another; a panel laid over an earlier label keeps it under.
TEST_F(UiPixels, PanelsAndLabelsAreDrawnTogetherUnlessTheyOverlap) {
    blackCamera();
    // Read by reference in the callback, so the same overlay draws the plain buttons in the first
    // frame and the extra panel in the second.
    bool covered = false;
    int id = sky::Overlay::add(10, [&](ImDrawList& l, int, int) {
        for (int i = 0; i < 12; ++i) {
            // Four to a row, 95 apart and 85 wide, in rows 90 apart and 60 tall: 10 pixels are
            // left between neighbours across and 30 down, so no button touches another.
            const float x = 10.0f + (float)(i % 4) * 95.0f, y = 10.0f + (float)(i / 4) * 90.0f;
            l.AddRectFilled(ImVec2(x, y), ImVec2(x + 85, y + 60), IM_COL32(31, 42, 56, 230));
            l.AddText(sky::Fonts::large(), 20.0f, ImVec2(x + 8, y + 20), IM_COL32(255, 255, 255, 255), "BOOST");
        }
        // Added last and laid over the first label, which starts at (18, 30). It is a plain fill
        // like the other panels, yet may not join their draw, or the label would end up on top.
        if (covered) l.AddRectFilled(ImVec2(15, 25), ImVec2(60, 50), IM_COL32(200, 40, 40, 255));
    });
    UiRenderer ours;
    auto target = sky::RenderTexture::create(width, height, 24);
    frame();
    drawInto(*target, width, height, [&] { ours.render(*ImGui::GetDrawData(), width, height); });
    // 24 shapes handed over in turn, panel, label, panel, label, come down to one draw of fills
    // and one of text.
    EXPECT_EQ(ours.drawCalls(), 2);
    covered = true;
    frame();
    sky::RgbaImage img = drawInto(*target, width, height, [&] { ours.render(*ImGui::GetDrawData(), width, height); });
    sky::Overlay::remove(id);
    // Panels, labels, then the late panel by itself. The count is for the latest render alone, not
    // a running total.
    EXPECT_EQ(ours.drawCalls(), 3);
    const skytest::Rgb p = GlFixture::pixel(img, 30, 35);  // on the first label, under the late panel
    EXPECT_EQ(p.r, 200);
    EXPECT_EQ(p.g, 40);
}

// Streaks over the screen, drawn as their pieces and runs, make the very pixels of the
// whole picture drawn as one quad.
TEST_F(UiPixels, APictureDrawnWhereItShowsLooksLikeTheWholeOfIt) {
    blackCamera();
    sky::RgbaImage img;
    img.width = 100, img.height = 75;
    // White everywhere, also where nothing shows, so the picture's shape lies in its alpha alone.
    img.rgba.assign((size_t)img.width * img.height * 4, 255);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Thin soft lines from the middle out, and a blob: streaks and a group no hull fits.
            const float dx = (float)x - 50, dy = (float)y - 37;
            const float angle = std::atan2(dy, dx), r = std::hypot(dx, dy);
            // The sine is zero along 18 directions, which become the lines. At x = 70, y = 37 the
            // angle is 0 and line is 0, so alpha is 200 * 1.2 = 240; it falls to 0 as line nears
            // 1.2.
            const float line = std::fabs(std::sin(angle * 9.0f)) * r;
            int a = r > 12 && line < 1.2f ? (int)(200 * (1.2f - line)) : 0;
            if (std::hypot(dx + 30, dy + 20) < 5) a = 150;
            img.rgba[((size_t)y * img.width + x) * 4 + 3] = (uint8_t)a;
        }
    // Worked out before the image is moved into the texture below, which leaves img without its
    // pixels.
    sky::AlphaCoverage cover = sky::AlphaCoverage::of(img);
    // Without pieces, or with nearly all of the picture showing, the frames below would not put
    // drawing in parts to the test.
    ASSERT_FALSE(cover.pieceTriangles.empty());
    ASSERT_LT(cover.shownFraction, 0.75f);
    auto picture = sky::Texture::fromImage(std::move(img));
    const unsigned name = sky::gl::textureName(*picture);
    ASSERT_NE(name, 0u);

    // The same coverage without its triangles, which leaves the drawer only the runs to go by.
    sky::AlphaCoverage runsOnly = cover;
    runsOnly.pieceTriangles.clear();
    bool whole = false, runs = false;
    int id = sky::Overlay::add(10, [&](ImDrawList& list, int w, int h) {
        sky::UiFrame frame;  // the picture magnified four times over the whole screen
        // Turns the frame's upward y into the screen's downward one: x stays and y becomes h - y,
        // so with h = 300 the corner (0, 0) lands at (0, 300).
        frame.toScreen = glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, -1, 0), glm::vec3(0, (float)h, 1));
        frame.min = {0, 0}, frame.max = {(float)w, (float)h};
        sky::SpriteTexture tex;
        tex.texture = (ImTextureID)(intptr_t)name;
        tex.size = {100, 75};
        // With no coverage set the drawer knows nothing of what shows and draws one quad, the
        // reference. Otherwise it gets a pointer to a local that outlives the overlay.
        if (!whole) tex.coverage = [&] { return runs ? &runsOnly : &cover; };
        sky::UiDrawContext dc{&list, {(float)w, (float)h}};
        sky::UiDrawer::drawPicture(dc, frame, frame.min, frame.max, tex, IM_COL32(255, 255, 255, 230));
    });
    // Three frames of one overlay, told apart by the flags: pieces first, then runs, then the
    // whole quad.
    sky::RgbaImage pieces = frame();
    runs = true;
    sky::RgbaImage runImg = frame();
    whole = true;
    sky::RgbaImage one = frame();
    sky::Overlay::remove(id);
    ASSERT_EQ(pieces.rgba.size(), one.rgba.size());
    for (const sky::RgbaImage* drawn : {&pieces, &runImg}) {
        int differ = 0, lit = 0, worst = 0;
        for (size_t i = 0; i < one.rgba.size(); i += 4) {
            int d = 0;
            for (int k = 0; k < 3; ++k) d = std::max(d, std::abs((int)one.rgba[i + k] - (int)drawn->rgba[i + k]));
            differ += d > 0;
            worst = std::max(worst, d);
            lit += one.rgba[i] > 0;
        }
        // More than 2000 pixels must be lit in the reference, so blank frames cannot agree with
        // each other and pass.
        EXPECT_GT(lit, 2000);
        EXPECT_EQ(differ, 0) << (drawn == &pieces ? "pieces" : "runs") << " worst " << worst;
    }
}

}  // namespace
