/*
 * Loads render textures from JSON descriptions and reads their pixels back. The object itself
 * holds only the size, the sampling modes and the last clear colour; the pixels live on the GPU,
 * and readPixels() makes up a plain picture when there are none.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialization.h"
#include "engine/render/GpuSlot.h"
#include "engine/render/gl/GlTextures.h"

namespace sky {
namespace {
std::shared_ptr<Asset> loadRenderTexture(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file);
    // Parsing with exceptions off turns an unreadable or malformed file into a discarded value, so
    // it ends in the same error as a wrong layout.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("renderTexture") || !doc["renderTexture"].is_object())
        throw ContentError(file.string() + ": a render texture file is {\"renderTexture\": {\"width\": W, \"height\": H}}");
    const auto& desc = doc["renderTexture"];
    // A missing width or height becomes 0 and fails the range check below; a missing depth is 24.
    int w = desc.value("width", 0), h = desc.value("height", 0), d = desc.value("depth", 24);
    if (w < 1 || h < 1 || w > 16384 || h > 16384)
        throw ContentError(file.string() + ": render texture width and height must be 1..16384");
    auto rt = RenderTexture::create(w, h, d);
    rt->setName(name);
    return rt;
}

[[maybe_unused]] const bool gRegistered = [] {
    Resources::registerLoader(RenderTexture::kAssetKind, {".json"}, loadRenderTexture);
    return true;
}();

// Clamps before scaling, so 0.5 gives 127.5 and rounds to 128, and a bright 2.0 gives 255 instead
// of wrapping round.
uint8_t channel(float v) { return (uint8_t)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); }
}  // namespace

// Sizes given by code are raised to at least 1 but, unlike those from a file, have no upper limit.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(1, width)), height_(std::max(1, height)), depthBits_(depthBits) {
    filterMode = FilterMode::Bilinear;
    wrapMode = WrapMode::Clamp;
}

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height, int depthBits) {
    return std::make_shared<RenderTexture>(width, height, depthBits);
}

RgbaImage RenderTexture::readPixels() const {
    if (gpu().texture != 0) {
        RgbaImage img = gl::readRenderTexture(*this);
        // An empty picture while the context is alive is passed on as a failure. Only once the
        // context is gone does the clear colour stand in.
        if (!img.empty() || gl::contextAlive()) return img;
    }
    // Nothing on the GPU (headless, or never drawn): the clear colour of the last render.
    RgbaImage img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize((size_t)width_ * height_ * 4);
    const uint8_t px[4] = {channel(clearColor_.r), channel(clearColor_.g), channel(clearColor_.b), channel(clearColor_.a)};
    for (size_t i = 0; i < img.rgba.size(); i += 4) std::copy(px, px + 4, &img.rgba[i]);
    return img;
}

void RenderTexture::release() { gl::releaseTarget(*this); }

}  // namespace sky
