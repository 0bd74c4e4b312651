/*
 * Creates the GL objects behind textures, cube maps and render targets on first use, and reads
 * rendered pixels back. textureName, cubeMapName and targetFramebuffer share one pattern: give 0
 * without a context, return the slot's name if it still fits, otherwise delete the old objects,
 * build new ones and record in the slot what they were built for. Sampling a render target also
 * goes through targetFramebuffer, so its texture exists even before anything is drawn into it. The
 * white and dot textures live outside slots, in globals that releaseBuiltins clears.
 */
#include "engine/render/gl/GlTextures.h"

#include <cmath>
#include <epoxy/gl.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/CubeMap.h"
#include "engine/render/GpuSlot.h"
#include "engine/render/MipChain.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlContext.h"

namespace sky::gl {
namespace {
// Bare names with no context number beside them, so releaseBuiltins has to run while the context
// that made them is still current. Zero means the texture is made on next use.
unsigned gWhite = 0, gDot = 0;

// Works on the texture bound to target. Pass mipmaps as false when the smaller levels were not
// uploaded: under a mipmap filter GL treats such a texture as incomplete and does not sample its
// picture.
void applySampling(GLenum target, FilterMode filter, WrapMode wrap, bool mipmaps) {
    GLint mag = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Bilinear picks the nearest mip level: half the texel reads of trilinear, which the
    // software renderer pays on every textured pixel.
    GLint min = filter == FilterMode::Point ? GL_NEAREST
                : !mipmaps                    ? GL_LINEAR
                : filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                  : GL_LINEAR_MIPMAP_NEAREST;
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
    GLint w = wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, w);
    // No anisotropic filtering: it stalls the software renderer for seconds.
}

// A picture and, when asked, its smaller levels made on the CPU. The driver's own
// glGenerateMipmap costs the software renderer a shader compile per kind of texture on the
// first frame, and the levels it renders make every later draw that samples the texture
// finish the frame so far and wait for it.
void uploadLevels(GLenum target, int w, int h, const uint8_t* rgba, bool mips) {
    glTexImage2D(target, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (!mips) return;
    // Level 0 is already sent. For a mipmap filter GL wants every level down to 1x1, each side
    // halved and rounded down but at least 1: 64x16 needs 32x8, 16x4, 8x2, 4x1, 2x1 and 1x1.
    int level = 1;
    for (const RgbaImage& m : mipChain(rgba, w, h))
        glTexImage2D(target, level++, GL_RGBA8, m.width, m.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m.rgba.data());
}

unsigned makeTexture(int w, int h, const uint8_t* rgba, FilterMode filter, WrapMode wrap) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Unpack settings belong to the context, not the texture, so they are set before each upload;
    // these two say the rows lie tightly packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // A render target gets no smaller levels: nothing would make them again after a draw.
    bool mips = filter != FilterMode::Point && rgba;
    uploadLevels(GL_TEXTURE_2D, w, h, rgba, mips);
    applySampling(GL_TEXTURE_2D, filter, wrap, mips);
    return id;
}
}  // namespace

unsigned textureName(const Texture& t) {
    if (!contextAlive()) return 0;
    if (t.isRenderTarget()) {
        // The cast is unchecked: only a RenderTexture may answer true to isRenderTarget().
        const auto& rt = static_cast<const RenderTexture&>(t);
        targetFramebuffer(rt);
        return rt.gpu().texture;
    }
    GpuSlot& slot = t.gpu();
    if (slot.validFor(currentContext()) && slot.uploadedVersion == t.version()) return slot.texture;
    // glTexImage2D reads width * height * 4 bytes without knowing how many the vector holds, so a
    // mismatch has to stop here. A 64x64 picture needs exactly 16384.
    if (t.image().empty() || t.image().rgba.size() != (size_t)t.width() * t.height() * 4) return 0;
    if (slot.validFor(currentContext()) && slot.texture) glDeleteTextures(1, &slot.texture);
    slot.forget();
    slot.texture = makeTexture(t.width(), t.height(), t.image().rgba.data(), t.filterMode, t.wrapMode);
    slot.context = currentContext();
    slot.uploadedVersion = t.version();
    return slot.texture;
}

unsigned cubeMapName(const CubeMap& c) {
    if (!contextAlive() || c.faces()[0].empty()) return 0;
    GpuSlot& slot = c.gpu();
    if (slot.validFor(currentContext()) && slot.uploadedVersion == c.version()) return slot.texture;
    if (slot.validFor(currentContext()) && slot.texture) glDeleteTextures(1, &slot.texture);
    slot.forget();
    glGenTextures(1, &slot.texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, slot.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (int f = 0; f < 6; ++f) {
        const RgbaImage& img = c.faces()[f];
        uploadLevels(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, img.width, img.height, img.rgba.data(), true);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum w : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        glTexParameteri(GL_TEXTURE_CUBE_MAP, w, GL_CLAMP_TO_EDGE);
    // Filters across face edges so they do not show as lines. This is context state and stays on
    // for later cube maps.
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    slot.context = currentContext();
    slot.uploadedVersion = c.version();
    return slot.texture;
}

unsigned targetFramebuffer(const RenderTexture& rt) {
    if (!contextAlive()) return 0;
    GpuSlot& slot = rt.gpu();
    // A target is rebuilt when its size changes; its version() plays no part, as its pixels come
    // from drawing.
    if (slot.validFor(currentContext()) && slot.framebuffer && slot.width == rt.width() && slot.height == rt.height())
        return slot.framebuffer;
    releaseTarget(rt);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (rt.width() > maxSize || rt.height() > maxSize) {
        Log::error("render texture " + std::to_string(rt.width()) + "x" + std::to_string(rt.height()) +
                   " is larger than this GPU allows (" + std::to_string(maxSize) + ")");
        return 0;
    }
    // Null pixels make GL allocate the storage without filling it.
    slot.texture = makeTexture(rt.width(), rt.height(), nullptr, rt.filterMode, rt.wrapMode);
    glGenRenderbuffers(1, &slot.renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, slot.renderbuffer);
    // More than 16 depth bits gives a packed 24-bit depth and 8-bit stencil buffer, otherwise
    // depth alone. The attachment point chosen below has to match this format.
    glRenderbufferStorage(GL_RENDERBUFFER, rt.depthBits() > 16 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16,
                          rt.width(), rt.height());
    glGenFramebuffers(1, &slot.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, rt.depthBits() > 16 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, slot.renderbuffer);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Building a target leaves framebuffer 0 bound, so a caller has to bind the returned name
    // itself before drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Recorded before the status is acted on, because releaseTarget deletes the new objects only
    // if the slot is valid for the current context.
    slot.context = currentContext();
    slot.width = rt.width();
    slot.height = rt.height();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("render texture " + std::to_string(rt.width()) + "x" + std::to_string(rt.height()) +
                   " cannot be drawn into (framebuffer status " + std::to_string(status) + ")");
        releaseTarget(rt);
        return 0;
    }
    return slot.framebuffer;
}

void releaseTarget(const RenderTexture& rt) {
    GpuSlot& slot = rt.gpu();
    if (slot.validFor(currentContext())) {
        if (slot.framebuffer) glDeleteFramebuffers(1, &slot.framebuffer);
        if (slot.renderbuffer) glDeleteRenderbuffers(1, &slot.renderbuffer);
        if (slot.texture) glDeleteTextures(1, &slot.texture);
    }
    slot.forget();
}

// Reads whichever framebuffer is bound for reading, from its lower left corner.
RgbaImage readFramebuffer(int w, int h) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize((size_t)w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL's rows start at the bottom; images start at the top.
    std::vector<uint8_t> row((size_t)w * 4);
    // Swaps rows from the outside in, so half the height is enough: with h = 5, rows 0 and 4 then
    // 1 and 3 trade places, and row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = &img.rgba[(size_t)y * w * 4];
        uint8_t* b = &img.rgba[(size_t)(h - 1 - y) * w * 4];
        std::copy(a, a + row.size(), row.data());
        std::copy(b, b + row.size(), a);
        std::copy(row.data(), row.data() + row.size(), b);
    }
    return img;
}

RgbaImage readRenderTexture(const RenderTexture& rt) {
    if (!contextAlive()) return {};
    const GpuSlot& slot = rt.gpu();
    if (!slot.validFor(currentContext()) || !slot.framebuffer) return {};
    // Only the read binding is saved, changed and put back, so a draw in progress keeps its
    // target.
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, slot.framebuffer);
    RgbaImage img = readFramebuffer(rt.width(), rt.height());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, previous);
    return img;
}

unsigned whiteTexture() {
    if (!gWhite) {
        const uint8_t px[4] = {255, 255, 255, 255};
        gWhite = makeTexture(1, 1, px, FilterMode::Point, WrapMode::Repeat);
    }
    return gWhite;
}

unsigned dotTexture() {
    if (!gDot) {
        const int n = 32;
        std::vector<uint8_t> px(n * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                // Opacity falls with the squared distance left to the rim, over white texels.
                // Texel (15, 15) lies 0.044 from the centre, so a is 0.956 and the alpha byte 233;
                // corners lie beyond 1 and clamp to 0.
                float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
                px[(y * n + x) * 4 + 3] = (uint8_t)std::lround(a * a * 255);
            }
        gDot = makeTexture(n, n, px.data(), FilterMode::Bilinear, WrapMode::Clamp);
    }
    return gDot;
}

void releaseBuiltins() {
    if (gWhite) glDeleteTextures(1, &gWhite);
    if (gDot) glDeleteTextures(1, &gDot);
    gWhite = gDot = 0;
}

}  // namespace sky::gl
