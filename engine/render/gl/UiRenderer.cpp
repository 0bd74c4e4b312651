#include "engine/render/gl/UiRenderer.h"

#include <cstdint>
#include <cstring>
#include <epoxy/gl.h>
#include <imgui.h>
#include <string>

#include "engine/render/gl/GlProgram.h"

namespace sky::gl {
namespace {

// One source, six programs: textured or not, colour per triangle (flat) or interpolated.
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

int programIndex(Kind k) {
    switch (k) {
        case Kind::SolidOpaque:
        case Kind::Solid: return 0;
        case Kind::SolidShaded: return 1;
        case Kind::Textured: return 2;
        case Kind::TexturedShaded: return 3;
        case Kind::Skip: break;
    }
    return -1;
}

constexpr ImU32 kAlphaMask = 0xFFu << IM_COL32_A_SHIFT;

}  // namespace

UiRenderer::UiRenderer() {
    for (int i = 0; i < 4; ++i) {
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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, (GLuint)lastTexture);
    atlas->SetTexID((ImTextureID)(intptr_t)fontTexture_);
    atlas->ClearTexData();  // on the GPU now: about 1 MB a copy not kept twice
}

UiRenderer::Kind UiRenderer::classify(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c, bool solidUv,
                                      float whiteU, float whiteV) {
    if (((a.col | b.col | c.col) & kAlphaMask) == 0) return Kind::Skip;
    const bool oneColour = a.col == b.col && b.col == c.col;
    const auto white = [&](const ImDrawVert& v) { return v.uv.x == whiteU && v.uv.y == whiteV; };
    if (solidUv && white(a) && white(b) && white(c)) {
        if (!oneColour) return Kind::SolidShaded;
        return (a.col & kAlphaMask) == kAlphaMask ? Kind::SolidOpaque : Kind::Solid;
    }
    return oneColour ? Kind::Textured : Kind::TexturedShaded;
}

void UiRenderer::setup(const ImDrawData& data, int fbWidth, int fbHeight) {
    glBlendEquation(GL_FUNC_ADD);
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
    const float m[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    std::memcpy(projection_, m, sizeof m);
    for (int i = 0; i < 4; ++i) {
        programs_[i]->use();
        glUniformMatrix4fv(programs_[i]->location("uProjection"), 1, GL_FALSE, projection_);
    }
    state_ = {};
    state_.program = 3;
    state_.scissor[2] = -1;
}

void UiRenderer::drawRun(Kind kind, unsigned texture, int firstIndex, int count, int baseVertex) {
    if (kind == Kind::Skip || count <= 0) return;
    const int program = programIndex(kind);
    if (program != state_.program) {
        programs_[program]->use();
        state_.program = program;
    }
    const bool textured = kind == Kind::Textured || kind == Kind::TexturedShaded;
    if (textured && texture != state_.texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        state_.texture = texture;
    }
    const int blend = kind == Kind::SolidOpaque ? 0 : 1;
    if (blend != state_.blend) {
        if (blend) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        state_.blend = blend;
    }
    glDrawElementsBaseVertex(GL_TRIANGLES, count, sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                             (void*)(intptr_t)((size_t)firstIndex * sizeof(ImDrawIdx)), baseVertex);
    ++drawCalls_;
}

void UiRenderer::drawList(const ImDrawList& list, int vertexBase, int indexBase, const ImDrawData& data, int fbWidth,
                          int fbHeight) {
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    const ImTextureID fontId = atlas->TexID;
    const float whiteU = atlas->TexUvWhitePixel.x, whiteV = atlas->TexUvWhitePixel.y;
    const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
    for (int ci = 0; ci < list.CmdBuffer.Size; ++ci) {
        const ImDrawCmd& cmd = list.CmdBuffer[ci];
        if (cmd.UserCallback) {
            if (cmd.UserCallback == ImDrawCallback_ResetRenderState) setup(data, fbWidth, fbHeight);
            else cmd.UserCallback(&list, &cmd);
            continue;
        }
        const float x0 = (cmd.ClipRect.x - off.x) * scale.x, y0 = (cmd.ClipRect.y - off.y) * scale.y;
        const float x1 = (cmd.ClipRect.z - off.x) * scale.x, y1 = (cmd.ClipRect.w - off.y) * scale.y;
        if (x1 <= x0 || y1 <= y0) continue;
        // Scissoring costs the rasteriser on every triangle crossing its edges: only where
        // the command's clip rectangle cuts into the framebuffer.
        const bool clips = x0 > 0 || y0 > 0 || x1 < (float)fbWidth || y1 < (float)fbHeight;
        const int box[4] = {(int)x0, (int)((float)fbHeight - y1), (int)(x1 - x0), (int)(y1 - y0)};
        if (!clips) {
            if (state_.scissor[2] >= 0) glDisable(GL_SCISSOR_TEST), state_.scissor[2] = -1;
        } else if (std::memcmp(box, state_.scissor, sizeof box) != 0) {
            if (state_.scissor[2] < 0) glEnable(GL_SCISSOR_TEST);
            glScissor(box[0], box[1], box[2], box[3]);
            std::memcpy(state_.scissor, box, sizeof box);
        }
        const unsigned texture = (unsigned)(intptr_t)cmd.GetTexID();
        const bool solidUv = cmd.GetTexID() == fontId;
        const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
        const ImDrawVert* vtx = list.VtxBuffer.Data + cmd.VtxOffset;
        const int baseVertex = vertexBase + (int)cmd.VtxOffset;
        const int first = indexBase + (int)cmd.IdxOffset;
        // Runs of triangles of one kind, in their order.
        int runStart = 0;
        Kind runKind = Kind::Skip;
        for (int i = 0; i + 2 < (int)cmd.ElemCount; i += 3) {
            Kind k = classify(vtx[idx[i]], vtx[idx[i + 1]], vtx[idx[i + 2]], solidUv, whiteU, whiteV);
            if (i == 0) runKind = k;
            if (k != runKind) {
                drawRun(runKind, texture, first + runStart, i - runStart, baseVertex);
                runStart = i;
                runKind = k;
            }
        }
        drawRun(runKind, texture, first + runStart, (int)cmd.ElemCount - runStart, baseVertex);
    }
}

void UiRenderer::render(ImDrawData& data, int fbWidth, int fbHeight) {
    drawCalls_ = 0;
    if (fbWidth <= 0 || fbHeight <= 0 || data.TotalVtxCount == 0 || data.TotalIdxCount == 0) return;

    GLint lastProgram = 0, lastTexture = 0, lastArray = 0, lastVao = 0, lastActive = 0, lastViewport[4];
    glGetIntegerv(GL_CURRENT_PROGRAM, &lastProgram);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &lastActive);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &lastArray);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVao);
    glGetIntegerv(GL_VIEWPORT, lastViewport);
    GLint lastSrcRgb = 0, lastDstRgb = 0, lastSrcAlpha = 0, lastDstAlpha = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &lastSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &lastDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &lastSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &lastDstAlpha);
    const GLboolean lastBlend = glIsEnabled(GL_BLEND), lastCull = glIsEnabled(GL_CULL_FACE),
                    lastDepth = glIsEnabled(GL_DEPTH_TEST);

    // Every list's vertices and indices, one after another, in one upload each.
    vertices_.resize((size_t)data.TotalVtxCount * sizeof(ImDrawVert));
    indices_.resize((size_t)data.TotalIdxCount * sizeof(ImDrawIdx));
    size_t v = 0, ix = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        std::memcpy(vertices_.data() + v, list->VtxBuffer.Data, (size_t)list->VtxBuffer.Size * sizeof(ImDrawVert));
        std::memcpy(indices_.data() + ix, list->IdxBuffer.Data, (size_t)list->IdxBuffer.Size * sizeof(ImDrawIdx));
        v += (size_t)list->VtxBuffer.Size * sizeof(ImDrawVert);
        ix += (size_t)list->IdxBuffer.Size * sizeof(ImDrawIdx);
    }
    setup(data, fbWidth, fbHeight);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)vertices_.size(), vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)indices_.size(), indices_.data(), GL_STREAM_DRAW);

    int vertexBase = 0, indexBase = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        drawList(*list, vertexBase, indexBase, data, fbWidth, fbHeight);
        vertexBase += list->VtxBuffer.Size;
        indexBase += list->IdxBuffer.Size;
    }

    glDisable(GL_SCISSOR_TEST);
    glBlendFuncSeparate((GLenum)lastSrcRgb, (GLenum)lastDstRgb, (GLenum)lastSrcAlpha, (GLenum)lastDstAlpha);
    if (lastBlend) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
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
