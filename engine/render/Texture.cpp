/*
 * Turns image files and pattern descriptions into Texture objects and tracks when their pixels
 * change. The registered loader sends pictures through loadImage and JSON through drawPattern, and
 * both end in fromImage or a ContentError. Setting an image takes a fresh number from one shared
 * counter; the GL upload and the alpha coverage each remember the number they were made from and
 * redo their work when it differs.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>
#include <fstream>

#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/render/GpuSlot.h"
#include "engine/render/ImageFile.h"
#include "engine/render/TexturePatterns.h"
#include "engine/render/gl/GlTextures.h"

namespace sky {
namespace {
// Starts at 1 because coverageVersion_ starts at 0: a new texture never matches it, so the first
// alphaCoverage() call computes.
std::atomic<uint64_t> gNextVersion{1};

using json = nlohmann::json;

std::shared_ptr<Asset> loadTexture(const std::filesystem::path& file, const std::string& name) {
    if (file.extension() != ".json") {
        std::string error;
        RgbaImage img = loadImage(file, &error);
        if (img.empty()) throw ContentError(error);
        return Texture::fromImage(std::move(img), name);
    }
    std::ifstream in(file);
    // With exceptions off, a missing or malformed file gives a discarded value, which the next
    // check turns into a ContentError.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("texture") || !doc["texture"].is_object())
        throw ContentError(file.string() + ": a texture file is {\"texture\": {...}}");
    const json& desc = doc["texture"];
    try {
        auto tex = Texture::fromImage(drawPattern(desc, file.string()), name);
        std::string filter = desc.value("filter", "Trilinear");
        // An unknown filter name falls back to Trilinear. Setting the modes without touch() is
        // enough here, since the new texture has not been uploaded yet.
        tex->filterMode = filter == "Point" ? FilterMode::Point : filter == "Bilinear" ? FilterMode::Bilinear : FilterMode::Trilinear;
        tex->wrapMode = desc.value("wrap", "Repeat") == "Clamp" ? WrapMode::Clamp : WrapMode::Repeat;
        return tex;
    } catch (const json::exception& e) {
        throw ContentError(file.string() + ": " + e.what());
    }
}

[[maybe_unused]] const bool gRegistered = [] {
    Resources::registerLoader(Texture::kAssetKind, {".png", ".jpg", ".json"}, loadTexture);
    return true;
}();
}  // namespace

Texture::Texture() : version_(gNextVersion++), gpu_(std::make_unique<GpuSlot>()) {}
Texture::Texture(RgbaImage image, std::string name) : Texture() {
    image_ = std::move(image);
    setName(std::move(name));
}
Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::fromImage(RgbaImage image, std::string name) {
    return std::make_shared<Texture>(std::move(image), std::move(name));
}

void Texture::setImage(RgbaImage image) {
    image_ = std::move(image);
    touch();
}

void Texture::touch() { version_ = gNextVersion++; }

const AlphaCoverage& Texture::alphaCoverage() const {
    if (coverageVersion_ != version_) {
        coverage_ = AlphaCoverage::of(image_);
        coverageVersion_ = version_;
    }
    return coverage_;
}

unsigned Texture::nativeHandle() const { return gl::textureName(*this); }

}  // namespace sky
