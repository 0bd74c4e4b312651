/*
 * Draws ImGui's output with few program switches and without texture reads where a triangle is
 * plain colour. uploadFonts has to run first, since its texture id is how plan recognises commands
 * that use the atlas. For each frame render has plan turn every draw list into ordered operations
 * plus shared vertex and index arrays, uploads both arrays once, then replays the operations.
 * Within a command, plan regroups triangles by the cheapest program that gives the same picture,
 * moving one ahead of others only where they cannot overlap. draw skips GL calls by comparing with
 * state_, which setup brings back in step with GL.
 */
#include "engine/render/gl/UiRenderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <epoxy/gl.h>
#include <imgui.h>
#include <string>

#include "engine/render/gl/GlProgram.h"

namespace sky::gl {
namespace {

// One source, four programs: textured or not, colour per triangle (flat) or interpolated.
// Everything is on the screen plane, so nothing needs perspective-correct interpolation.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uProjection;
#if TEXTURED
noperspective out vec2 vUv;
#endif
#if SHADED
noperspective out vec4 vColour;
#else
flat out vec4 vColour;
#endif
void main() {
#if TEXTURED
    vUv = aUv;
#endif
    vColour = aColour;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

// The interpolation words must stay the same as in kVertex. The flat variant is used when all
// three corners have the same colour, so it does not matter which corner GL takes it from. The
// font texture reads as (1, 1, 1, a), so the product gives text the vertex colour with the glyph's
// coverage in alpha.
const char* kFragment = R"(
#if TEXTURED
uniform sampler2D uTexture;
noperspective in vec2 vUv;
#endif
#if SHADED
noperspective in vec4 vColour;
#else
flat in vec4 vColour;
#endif
out vec4 fragColour;
void main() {
#if TEXTURED
    fragColour = vColour * texture(uTexture, vUv);
#else
    fragColour = vColour;
#endif
}
)";

using Kind = UiRenderer::Kind;

// These numbers must agree with the order in which the constructor builds the programs: textured
// adds 2, shaded adds 1. Skip has no program; plan drops such triangles before they reach an
// operation, so draw does not index with -1.
int programIndex(Kind k) {
    switch (k) {
        case Kind::Solid: return 0;
        case Kind::SolidShaded: return 1;
        case Kind::Textured: return 2;
        case Kind::TexturedShaded: return 3;
        case Kind::Skip: break;
    }
    return -1;
}

constexpr ImU32 kAlphaMask = 0xFFu << IM_COL32_A_SHIFT;
// draw passes GL_UNSIGNED_SHORT and plan computes byte offsets from this size, so a build of ImGui
// with 32-bit indices has to stop here.
static_assert(sizeof(ImDrawIdx) == 2, "the UI's indices are 16-bit");

// Overlap is judged on a coarse grid over the display, kGrid x kGrid cells, each row of
// cells a few 64-bit masks. Touching counts as overlapping, so nothing that shares a pixel
// moves.
constexpr int kGrid = 128, kWords = kGrid / 64;
// Positions off the display land in the border cells, which can only report too much overlap, not
// too little. Clamping before the cast also keeps huge coordinates out of the int conversion.
int cellOf(float v) { return v <= 0.0f ? 0 : v >= (float)(kGrid - 1) ? kGrid - 1 : (int)v; }
struct Cells {
    int x0, x1, y0, y1;
    // Of the columns x0..x1, those in word w.
    uint64_t mask(int w) const {
        // Columns 60 to 70 give bits 60 to 63 in word 0 and bits 0 to 6 in word 1. A word the
        // range does not reach ends up with hi below lo and gives 0.
        const int lo = std::max(x0 - w * 64, 0), hi = std::min(x1 - w * 64, 63);
        if (hi < lo) return 0;
        // hi = 63 is a case of its own because shifting a 64-bit value by 64 is undefined.
        return (hi == 63 ? ~0ull : (1ull << (hi + 1)) - 1) & ~((1ull << lo) - 1);
    }
};

}  // namespace

// One step of the replay. The list and cmd pointers are set for callbacks and resets only and
// point into ImGui's draw data, which must stay alive and unchanged until render returns.
struct UiRenderer::Op {
    enum Type : uint8_t { Draw, Callback, Reset } type;
    Kind kind;
    unsigned texture;
    int scissor[4];  // w < 0: none
    int firstIndex, count, baseVertex;
    const ImDrawList* list;
    const ImDrawCmd* cmd;
};

// Triangles of one kind in their original order, with the grid cells they cover. Batches are
// pooled in batches_ and reused, so reset must clear the 2 KB of rows or old marks would split
// later batches; clearing the indices keeps their memory.
struct UiRenderer::Batch {
    Kind kind = Kind::Skip;
    std::vector<ImDrawIdx> indices;
    uint64_t rows[kGrid][kWords] = {};
    void reset(Kind k) {
        kind = k;
        indices.clear();
        std::memset(rows, 0, sizeof rows);
    }
    bool overlaps(const Cells& c) const {
        for (int w = 0; w < kWords; ++w)
            if (const uint64_t m = c.mask(w))
                for (int y = c.y0; y <= c.y1; ++y)
                    if (rows[y][w] & m) return true;
        return false;
    }
    void mark(const Cells& c) {
        for (int w = 0; w < kWords; ++w)
            if (const uint64_t m = c.mask(w))
                for (int y = c.y0; y <= c.y1; ++y) rows[y][w] |= m;
    }
};

UiRenderer::UiRenderer() {
    for (int i = 0; i < 4; ++i) {
        // Gives 0 solid, 1 solid shaded, 2 textured, 3 textured shaded, as programIndex expects.
        const bool textured = i >= 2, shaded = i % 2 == 1;
        std::string head = std::string("#version 330 core\n#define TEXTURED ") + (textured ? "1" : "0") +
                           "\n#define SHADED " + (shaded ? "1" : "0") + "\n";
        programs_[i] = std::make_unique<Program>("ui", head + kVertex, head + kFragment);
        if (textured) {
            programs_[i]->use();
            programs_[i]->set("uTexture", 0);
        }
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    // The vertex array records the index buffer binding itself, but takes the vertex buffer from
    // whatever is bound at each glVertexAttribPointer call, so both are bound before those calls.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), (void*)offsetof(ImDrawVert, pos));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), (void*)offsetof(ImDrawVert, uv));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), (void*)offsetof(ImDrawVert, col));
    glBindVertexArray(0);
    glUseProgram(0);
}

UiRenderer::~UiRenderer() {
    // The atlas may outlive this renderer, so it must not keep the id of a deleted texture;
    // without an ImGui context there is no atlas to reach through GetIO.
    if (ImGui::GetCurrentContext() && fontTexture_) ImGui::GetIO().Fonts->SetTexID(nullptr);
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::uploadFonts() {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // The atlas is white everywhere but in its alpha: one byte a texel, read as (1, 1, 1, a).
    atlas->GetTexDataAsAlpha8(&pixels, &w, &h);
    if (!fontTexture_) glGenTextures(1, &fontTexture_);
    GLint lastTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // Rows are packed at one byte a texel. At GL's default alignment of 4, a width of 510 would be
    // read as rows of 512 and the glyphs would shear; the default is put back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, (GLuint)lastTexture);
    atlas->SetTexID((ImTextureID)(intptr_t)fontTexture_);
    atlas->ClearTexData();  // on the GPU now; the CPU copy is not read again
}

// Picks the cheapest program that still gives the same pixels. A triangle whose corners all sit on
// the atlas's white pixel would multiply its colour by 1, so it needs no texture. The comparison
// is exact, and a near miss merely falls to a textured kind, which draws it correctly too. Skip
// needs alpha 0 at all three corners; a fade from clear to opaque is kept.
UiRenderer::Kind UiRenderer::classify(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c, bool solidUv,
                                      float whiteU, float whiteV) {
    if (((a.col | b.col | c.col) & kAlphaMask) == 0) return Kind::Skip;
    const bool oneColour = a.col == b.col && b.col == c.col;
    const auto white = [&](const ImDrawVert& v) { return v.uv.x == whiteU && v.uv.y == whiteV; };
    if (solidUv && white(a) && white(b) && white(c)) return oneColour ? Kind::Solid : Kind::SolidShaded;
    return oneColour ? Kind::Textured : Kind::TexturedShaded;
}

void UiRenderer::setup(const ImDrawData& data, int fbWidth, int fbHeight) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that coverage builds up in the target: 0.5 drawn over 0.5
    // leaves 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_PRIMITIVE_RESTART);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glViewport(0, 0, fbWidth, fbHeight);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindVertexArray(vao_);
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, maps the display rectangle to -1..1 with y turned over, as ImGui's y runs
    // down. For a display 800 wide starting at 0, x = 200 becomes 200 * 2 / 800 - 1 = -0.5.
    const float projection[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0,
                                  (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    for (auto& p : programs_) {
        p->use();
        glUniformMatrix4fv(p->location("uProjection"), 1, GL_FALSE, projection);
    }
    state_ = {};
    // The loop above leaves the last of the four programs in use, and the cache has to say so or
    // draw could skip a switch it needs.
    state_.program = 3;
}

void UiRenderer::draw(const Op& op) {
    if (op.scissor[2] < 0) {
        // Marking the width alone is enough: a real scissor has a width of 0 or more, so the next
        // one differs from the cached box and is set afresh.
        if (state_.scissor[2] >= 0) glDisable(GL_SCISSOR_TEST), state_.scissor[2] = -1;
    } else if (std::memcmp(op.scissor, state_.scissor, sizeof op.scissor) != 0) {
        if (state_.scissor[2] < 0) glEnable(GL_SCISSOR_TEST);
        glScissor(op.scissor[0], op.scissor[1], op.scissor[2], op.scissor[3]);
        std::memcpy(state_.scissor, op.scissor, sizeof op.scissor);
    }
    const int program = programIndex(op.kind);
    if (program != state_.program) {
        programs_[program]->use();
        state_.program = program;
    }
    const bool textured = op.kind == Kind::Textured || op.kind == Kind::TexturedShaded;
    // Solid draws leave the bound texture alone, so text before and after a plain rectangle needs
    // one bind.
    if (textured && op.texture != state_.texture) {
        glBindTexture(GL_TEXTURE_2D, op.texture);
        state_.texture = op.texture;
    }
    glDrawElementsBaseVertex(GL_TRIANGLES, op.count, GL_UNSIGNED_SHORT,
                             (void*)(intptr_t)((size_t)op.firstIndex * sizeof(ImDrawIdx)), op.baseVertex);
    ++drawCalls_;
}

// vertexBase is where this list's vertices will start in vertices_, so render must call this
// before it appends them.
void UiRenderer::plan(const ImDrawList& list, int vertexBase, const ImDrawData& data, int fbWidth, int fbHeight) {
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    const ImTextureID fontId = atlas->TexID;
    const float whiteU = atlas->TexUvWhitePixel.x, whiteV = atlas->TexUvWhitePixel.y;
    const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
    // The floor of 1 avoids dividing by zero on an empty display.
    const float toCellX = (float)kGrid / std::max(data.DisplaySize.x, 1.0f);
    const float toCellY = (float)kGrid / std::max(data.DisplaySize.y, 1.0f);
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        // A callback keeps its place among the operations. Batches do not outlive a command, so no
        // triangle is moved across one.
        if (cmd.UserCallback) {
            Op op{};
            op.type = cmd.UserCallback == ImDrawCallback_ResetRenderState ? Op::Reset : Op::Callback;
            op.list = &list;
            op.cmd = &cmd;
            ops_.push_back(op);
            continue;
        }
        const float x0 = (cmd.ClipRect.x - off.x) * scale.x, y0 = (cmd.ClipRect.y - off.y) * scale.y;
        const float x1 = (cmd.ClipRect.z - off.x) * scale.x, y1 = (cmd.ClipRect.w - off.y) * scale.y;
        if (x1 <= x0 || y1 <= y0) continue;
        Op op{};
        op.type = Op::Draw;
        op.texture = (unsigned)(intptr_t)cmd.GetTexID();
        // The indices stay 16-bit and relative: with a base of 1000 and a VtxOffset of 200, index
        // 5 reads vertex 1205.
        op.baseVertex = vertexBase + (int)cmd.VtxOffset;
        // Scissoring costs the rasteriser on every triangle crossing its edges: only where
        // the command's clip rectangle cuts into the framebuffer.
        if (x0 > 0 || y0 > 0 || x1 < (float)fbWidth || y1 < (float)fbHeight) {
            // GL counts scissor rows from the bottom: in a framebuffer 600 high, a clip from y 100
            // to 150 becomes y 450 with height 50.
            op.scissor[0] = (int)x0, op.scissor[1] = (int)((float)fbHeight - y1);
            op.scissor[2] = (int)(x1 - x0), op.scissor[3] = (int)(y1 - y0);
        } else {
            op.scissor[2] = -1;
        }

        // Each triangle joins the latest batch of its kind unless a later batch holds
        // something it overlaps: then it starts a batch of its own at the end.
        const bool atlasUv = cmd.GetTexID() == fontId;
        const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
        const ImDrawVert* vtx = list.VtxBuffer.Data + cmd.VtxOffset;
        // Counts the batches live for this command; entries of batches_ beyond it are leftovers
        // kept for their memory.
        size_t used = 0;
        for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
            const ImDrawVert &a = vtx[idx[i]], &b = vtx[idx[i + 1]], &c = vtx[idx[i + 2]];
            Kind kind = classify(a, b, c, atlasUv, whiteU, whiteV);
            if (kind == Kind::Skip) continue;
            size_t target = used;
            Cells cells{};
            if (atlasUv) {
                cells = {cellOf((std::min({a.pos.x, b.pos.x, c.pos.x}) - off.x) * toCellX),
                         cellOf((std::max({a.pos.x, b.pos.x, c.pos.x}) - off.x) * toCellX),
                         cellOf((std::min({a.pos.y, b.pos.y, c.pos.y}) - off.y) * toCellY),
                         cellOf((std::max({a.pos.y, b.pos.y, c.pos.y}) - off.y) * toCellY)};
                // Two separate buttons with text, in the order box, text, box, text, make two
                // draws: the second box passes over the text batch, which it does not touch, and
                // joins the first box. If it covered the first text, the search would stop there
                // and a third batch would keep it on top. Overlap with its own kind is harmless,
                // as triangles are appended in order.
                for (size_t k = used; k-- > 0;) {
                    if (batches_[k].kind == kind) {
                        target = k;
                        break;
                    }
                    if (batches_[k].overlaps(cells)) break;
                }
            } else if (used > 0 && batches_[used - 1].kind == kind) {
                target = used - 1;  // a picture is all one kind: its triangles keep their order
            }
            if (target == used) {
                if (batches_.size() <= used) batches_.emplace_back();
                batches_[used++].reset(kind);
            }
            // Taken after the pool may have grown, since emplace_back can move the batches.
            Batch& batch = batches_[target];
            batch.indices.insert(batch.indices.end(), {idx[i], idx[i + 1], idx[i + 2]});
            if (atlasUv) batch.mark(cells);
        }
        for (size_t k = 0; k < used; ++k) {
            const Batch& batch = batches_[k];
            // The copies share the command's texture, scissor and base vertex; just the kind and
            // the index range differ.
            op.kind = batch.kind;
            op.firstIndex = (int)indices_.size();
            op.count = (int)batch.indices.size();
            indices_.insert(indices_.end(), batch.indices.begin(), batch.indices.end());
            ops_.push_back(op);
        }
    }
}

void UiRenderer::render(ImDrawData& data, int fbWidth, int fbHeight) {
    drawCalls_ = 0;
    // Leaves before any GL state is touched; callbacks in such a frame do not run either.
    if (fbWidth <= 0 || fbHeight <= 0 || data.TotalVtxCount == 0 || data.TotalIdxCount == 0) return;

    // Every list's vertices one after another, and the indices in the order they are
    // drawn: one upload each.
    ops_.clear();
    vertices_.clear();
    indices_.clear();
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        plan(*list, (int)vertices_.size(), data, fbWidth, fbHeight);
        vertices_.insert(vertices_.end(), list->VtxBuffer.Data, list->VtxBuffer.Data + list->VtxBuffer.Size);
    }

    GLint lastProgram = 0, lastTexture = 0, lastArray = 0, lastVao = 0, lastActive = 0, lastViewport[4];
    GLint lastSrcRgb = 0, lastDstRgb = 0, lastSrcAlpha = 0, lastDstAlpha = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &lastProgram);
    // The active unit is read before switching to unit 0, because the texture binding read next
    // belongs to the active unit. The restore goes the other way round: texture first, then unit.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &lastActive);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &lastArray);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVao);
    glGetIntegerv(GL_VIEWPORT, lastViewport);
    glGetIntegerv(GL_BLEND_SRC_RGB, &lastSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &lastDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &lastSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &lastDstAlpha);
    const GLboolean lastBlend = glIsEnabled(GL_BLEND), lastCull = glIsEnabled(GL_CULL_FACE),
                    lastDepth = glIsEnabled(GL_DEPTH_TEST);

    setup(data, fbWidth, fbHeight);
    // setup has bound vao_, which brings indexBuffer_ with it; the array buffer is not part of
    // that state and needs its own bind.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(vertices_.size() * sizeof(ImDrawVert)), vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(indices_.size() * sizeof(ImDrawIdx)), indices_.data(),
                 GL_STREAM_DRAW);
    for (const Op& op : ops_) {
        if (op.type == Op::Draw) draw(op);
        else if (op.type == Op::Reset) setup(data, fbWidth, fbHeight);
        else op.cmd->UserCallback(op.list, op.cmd);
    }

    glDisable(GL_SCISSOR_TEST);
    glBlendFuncSeparate((GLenum)lastSrcRgb, (GLenum)lastDstRgb, (GLenum)lastSrcAlpha, (GLenum)lastDstAlpha);
    if (lastBlend) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    // setup turned culling and depth testing off, so they need switching back on only if they were
    // on before.
    if (lastCull) glEnable(GL_CULL_FACE);
    if (lastDepth) glEnable(GL_DEPTH_TEST);
    glBindVertexArray((GLuint)lastVao);
    glBindBuffer(GL_ARRAY_BUFFER, (GLuint)lastArray);
    glBindTexture(GL_TEXTURE_2D, (GLuint)lastTexture);
    glActiveTexture((GLenum)lastActive);
    glUseProgram((GLuint)lastProgram);
    glViewport(lastViewport[0], lastViewport[1], lastViewport[2], lastViewport[3]);
}

}  // namespace sky::gl
