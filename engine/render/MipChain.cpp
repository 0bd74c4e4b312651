#include "engine/render/MipChain.h"

#include <algorithm>
#include <cmath>

namespace sky {
namespace {
// Where a texel of the smaller level samples the larger one along one side: the two
// neighbours and the weight of the second (clamped at the edges).
struct Tap {
    int a, b;
    int w;  // in 256ths
};

// From x toward y by w/256, in whole steps rounded half up, as the software renderer does.
int lerp(int x, int y, int w) { return x + (((y - x) * w + 128) >> 8); }

std::vector<Tap> taps(int source, int dest) {
    std::vector<Tap> t((size_t)dest);
    const float scale = (float)source / (float)dest;
    for (int i = 0; i < dest; ++i) {
        float u = ((float)i + 0.5f) * scale - 0.5f;
        float f = std::floor(u);
        int a = std::clamp((int)f, 0, source - 1);
        int b = std::clamp((int)f + 1, 0, source - 1);
        t[(size_t)i] = {a, b, (int)std::lround((u - f) * 256.0f)};
    }
    return t;
}

// One level down from a w x h picture.
RgbaImage halve(const uint8_t* s, int width, int height) {
    RgbaImage out;
    out.width = std::max(1, width / 2);
    out.height = std::max(1, height / 2);
    out.rgba.resize((size_t)out.width * out.height * 4);
    uint8_t* d = out.rgba.data();
    const size_t row = (size_t)width * 4;
    if (width % 2 == 0 && height % 2 == 0) {
        // The common case, exact halves: the mean of each 2 x 2 block.
        for (int y = 0; y < out.height; ++y) {
            const uint8_t* r0 = s + (size_t)(2 * y) * row;
            const uint8_t* r1 = r0 + row;
            for (int x = 0; x < out.width; ++x, d += 4)
                for (int c = 0; c < 4; ++c) {
                    const int i = 8 * x + c;
                    // Across, then down, each half rounded up: the software renderer's
                    // own rounding, so its levels come out the same.
                    d[c] = (uint8_t)lerp(lerp(r0[i], r0[i + 4], 128), lerp(r1[i], r1[i + 4], 128), 128);
                }
        }
        return out;
    }
    const std::vector<Tap> tx = taps(width, out.width), ty = taps(height, out.height);
    for (const Tap& v : ty) {
        const uint8_t* r0 = s + (size_t)v.a * row;
        const uint8_t* r1 = s + (size_t)v.b * row;
        for (const Tap& u : tx) {
            for (int c = 0; c < 4; ++c) {
                const int top = lerp(r0[4 * u.a + c], r0[4 * u.b + c], u.w);
                const int bottom = lerp(r1[4 * u.a + c], r1[4 * u.b + c], u.w);
                d[c] = (uint8_t)lerp(top, bottom, v.w);
            }
            d += 4;
        }
    }
    return out;
}
}  // namespace

std::vector<RgbaImage> mipChain(const uint8_t* rgba, int width, int height) {
    std::vector<RgbaImage> levels;
    if (!rgba || width <= 0 || height <= 0 || (width == 1 && height == 1)) return levels;
    levels.push_back(halve(rgba, width, height));
    while (levels.back().width > 1 || levels.back().height > 1) {
        const RgbaImage& last = levels.back();
        RgbaImage next = halve(last.rgba.data(), last.width, last.height);
        levels.push_back(std::move(next));
    }
    return levels;
}

}  // namespace sky
