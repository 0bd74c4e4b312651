#include "engine/render/TexturePatterns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Reflect.h"

namespace sky {
namespace {
using json = nlohmann::json;

// A repeatable hash of a lattice point to 0..1.
float hash01(int x, int y, uint32_t seed) {
    uint32_t h = (uint32_t)x * 0x8da6b343u ^ (uint32_t)y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (float)(h & 0xffffff) / (float)0xffffff;
}

// Smooth value noise with `cells` lattice steps across a picture `size` wide, wrapping at
// the edges so the picture tiles.
float valueNoise(float x, float y, int cellsX, int cellsY, int w, int h, uint32_t seed) {
    float fx = x * cellsX / w, fy = y * cellsY / h;
    int ix = (int)std::floor(fx), iy = (int)std::floor(fy);
    float tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) { return hash01(((i % cellsX) + cellsX) % cellsX, ((j % cellsY) + cellsY) % cellsY, seed); };
    float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

RgbaImage drawPattern(const json& desc, const std::string& file) {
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
    const uint32_t seed = desc.value("seed", 1u);
    const float grain = std::clamp(desc.value("grain", 0.5f), 0.0f, 1.0f);
    // Lane lines of an asphalt picture: across-position and width as shares of the
    // width, the painted share of each repeat along it (1 a solid line).
    struct Line {
        float at, width, dash;
    };
    std::vector<Line> lines;
    if (auto l = desc.find("lines"); l != desc.end()) {
        if (!l->is_array()) throw ContentError(file + ": \"lines\" is a list of {at, width, dash}");
        for (const json& e : *l) {
            if (!e.is_object() || !e.contains("at")) throw ContentError(file + ": a line is {\"at\": 0..1, \"width\", \"dash\"}");
            lines.push_back({e.value("at", 0.5f), e.value("width", 0.02f), e.value("dash", 1.0f)});
        }
    }
    const Color lineColor = colors.size() > 2 ? colors[2] : Color::white();

    RgbaImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize((size_t)w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c;
            if (kind == "checker") c = colors[((x * cells / w) + (y * cells / h)) % 2];
            else if (kind == "stripes") c = colors[(y * cells / h) % 2];
            else if (kind == "solid") c = colors[0];
            else if (kind == "asphalt") {
                // Stones: a fine speckle over a coarser mottle.
                float speckle = hash01(x, y, seed), mottle = valueNoise((float)x, (float)y, cells, cells, w, h, seed + 7);
                float t = grain * (0.6f * speckle + 0.4f * mottle);
                c = mix(colors[0], colors[1], t);
                float u = ((float)x + 0.5f) / w, v = ((float)y + 0.5f) / h;
                for (const Line& l : lines)
                    if (std::abs(u - l.at) < l.width * 0.5f && v < l.dash) c = mix(lineColor, c, 0.25f * speckle);
            } else if (kind == "concrete") {
                float m = valueNoise((float)x, (float)y, cells, cells, w, h, seed) * 0.6f +
                          valueNoise((float)x, (float)y, cells * 4, cells * 4, w, h, seed + 3) * 0.4f;
                c = mix(colors[0], colors[1], grain * (0.7f * m + 0.3f * hash01(x, y, seed + 11)));
                if (y % std::max(1, h / 2) == 0 || x % std::max(1, w) == 0) c = mix(c, colors[1], 0.8f);  // panel seams
            } else if (kind == "metal") {
                // Brushed along u: each row its own shade, softly varying along it.
                float row = hash01(0, y, seed) * 0.7f + valueNoise((float)x, (float)y, cells, h, w, h, seed + 5) * 0.3f;
                c = mix(colors[0], colors[1], grain * row);
            } else if (kind == "windows") {
                // A storey of a facade: `cells` windows across, each with a sill; the
                // corner texel is wall, which roofs take.
                float u = ((float)x + 0.5f) / w * cells, v = ((float)y + 0.5f) / h;
                float fu = u - std::floor(u);
                bool glass = fu > 0.18f && fu < 0.82f && v > 0.3f && v < 0.85f;
                bool sill = fu > 0.14f && fu < 0.86f && v > 0.24f && v <= 0.3f;
                float shade = hash01((int)std::floor(u), 0, seed);  // lit and dark rooms
                c = glass ? mix(colors[1], lineColor, shade * shade * grain) : sill ? mix(colors[0], Color::white(), 0.35f) : colors[0];
            } else if (kind == "radial") {
                // The first colour at the centre fading to the second at the edge of the
                // ellipse the picture holds (a soft shadow under a car).
                float dx = ((float)x + 0.5f) / w * 2 - 1, dy = ((float)y + 0.5f) / h * 2 - 1;
                float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
                float t = r * r * (3 - 2 * r);
                c = mix(colors[0], colors[1], t);
            } else {
                throw ContentError(file + ": unknown pattern \"" + kind +
                                   "\" (checker, stripes, solid, asphalt, concrete, metal, windows, radial)");
            }
            uint8_t* p = &img.rgba[((size_t)y * w + x) * 4];
            p[0] = (uint8_t)std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255);
            p[1] = (uint8_t)std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255);
            p[2] = (uint8_t)std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255);
            p[3] = (uint8_t)std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255);
        }
    return img;
}

}  // namespace sky
