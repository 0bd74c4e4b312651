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
#include "engine/render/gl/GlTextures.h"

namespace sky {
namespace {
std::atomic<uint64_t> gNextVersion{1};

using json = nlohmann::json;

RgbaImage pattern(const json& desc, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    ctx.objectPath = "texture";
    std::string kind = desc.value("pattern", "solid");
    int w = 64, h = 64;
    if (auto s = desc.find("size"); s != desc.end()) {
        if (!s->is_array() || s->size() != 2) throw ContentError(file + ": \"size\" must be [width, height]");
        w = (*s)[0].get<int>();
        h = (*s)[1].get<int>();
    }
    if (w < 1 || h < 1 || w > 4096 || h > 4096) throw ContentError(file + ": texture size must be 1..4096");
    int cells = std::max(1, desc.value("cells", 8));
    std::vector<Color> colors = {Color::white(), Color{0.2f, 0.2f, 0.2f, 1}};
    if (auto c = desc.find("colors"); c != desc.end()) {
        ctx.fieldName = "colors";
        FieldCodec<std::vector<Color>>::load(colors, *c, ctx);
        if (colors.empty()) throw ContentError(file + ": \"colors\" needs at least one colour");
    }
    if (colors.size() == 1) colors.push_back(colors[0]);
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize((size_t)w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int band = 0;
            if (kind == "checker") band = ((x * cells / w) + (y * cells / h)) % 2;
            else if (kind == "stripes") band = (y * cells / h) % 2;
            else if (kind != "solid") throw ContentError(file + ": unknown pattern \"" + kind + "\" (checker, stripes, solid)");
            const Color& c = colors[band];
            uint8_t* p = &img.rgba[((size_t)y * w + x) * 4];
            p[0] = (uint8_t)std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255);
            p[1] = (uint8_t)std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255);
            p[2] = (uint8_t)std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255);
            p[3] = (uint8_t)std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255);
        }
    return img;
}

std::shared_ptr<Asset> loadTexture(const std::filesystem::path& file, const std::string& name) {
    if (file.extension() != ".json") {
        std::string error;
        RgbaImage img = loadImage(file, &error);
        if (img.empty()) throw ContentError(error);
        return Texture::fromImage(std::move(img), name);
    }
    std::ifstream in(file);
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("texture") || !doc["texture"].is_object())
        throw ContentError(file.string() + ": a texture file is {\"texture\": {...}}");
    const json& desc = doc["texture"];
    try {
        auto tex = Texture::fromImage(pattern(desc, file.string()), name);
        std::string filter = desc.value("filter", "Trilinear");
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

unsigned Texture::nativeHandle() const { return gl::textureName(*this); }

}  // namespace sky
