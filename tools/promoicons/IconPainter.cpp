/*
 * Paints a tile icon whose look depends only on the game's name and the image number, so the same
 * input gives the same picture. A hash of the name picks the base hue and the first emblem; the
 * image number shifts the lower colour, moves on to the next emblem and sets the count of dots.
 */
#include "IconPainter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

struct Rgb {
    int r, g, b;
};

uint32_t fnv1a(const std::string& text) {
    uint32_t h = 2166136261u;
    // Unsigned bytes keep the hash the same where plain char is signed; overflow wraps by design.
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// Hue in degrees, saturation and value in 0..255.
Rgb fromHsv(int hue, int sat, int val) {
    hue %= 360;
    // Hue 90 with 190 and 245 gives region 1 and rem 127, so the result is {154, 245, 62}.
    const int region = hue / 60;
    const int rem = (hue % 60) * 255 / 60;
    const int p = val * (255 - sat) / 255;
    const int q = val * (255 - sat * rem / 255) / 255;
    const int t = val * (255 - sat * (255 - rem) / 255) / 255;
    switch (region) {
        case 0: return {val, t, p};
        case 1: return {q, val, p};
        case 2: return {p, val, t};
        case 3: return {p, q, val};
        case 4: return {t, p, val};
        default: return {val, p, q};
    }
}

bool insideRoundedTile(int x, int y, int size, int radius) {
    // The nearest point of the inner rectangle: the distance is zero inside it, so only the
    // corners get rounded. The size must exceed twice the radius for the clamp to be valid.
    const int cx = std::clamp(x, radius, size - 1 - radius);
    const int cy = std::clamp(y, radius, size - 1 - radius);
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

// The white emblem in the middle: disc, diamond or stripes.
bool insideShape(int shape, int x, int y, int size) {
    // Centred 8 rows above the middle, away from the dots.
    const int dx = x - size / 2, dy = y - size / 2 + 8;
    switch (shape) {
        case 0: {
            const int d2 = dx * dx + dy * dy;
            // Between radii 22 and 36, so the disc has a hole.
            return d2 <= 36 * 36 && d2 >= 22 * 22;
        }
        case 1: return std::abs(dx) + std::abs(dy) <= 38;
        default: return std::abs(dy) <= 34 && std::abs(dx) <= 40 && ((x + y) / 12) % 2 == 0;
    }
}

bool insideDot(int dots, int x, int y, int size) {
    const int cy = size - 22;
    for (int i = 0; i < dots; ++i) {
        // Spaced 18 apart around the middle: three dots fall at -18, 0 and 18.
        const int cx = size / 2 + (2 * i - (dots - 1)) * 9;
        const int dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy <= 16) return true;
    }
    return false;
}

}  // namespace

sky::RgbaImage IconPainter::paint(const std::string& gameName, int imageIndex) {
    const uint32_t h = fnv1a(gameName);
    const int hue = static_cast<int>(h % 360);
    const Rgb top = fromHsv(hue, 190, 245);
    const Rgb bottom = fromHsv(hue + 40 + imageIndex * 25, 220, 140);
    const int shape = static_cast<int>((h >> 9) + imageIndex) % 3;

    sky::RgbaImage image;
    image.width = kSize;
    image.height = kSize;
    image.rgba.resize(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            uint8_t* px = &image.rgba[(static_cast<size_t>(y) * kSize + x) * 4];
            if (!insideRoundedTile(x, y, kSize, 24)) {
                px[0] = px[1] = px[2] = px[3] = 0;
                continue;
            }
            // Blends by row, reaching the exact end colours on the first and last rows.
            Rgb c{top.r + (bottom.r - top.r) * y / (kSize - 1), top.g + (bottom.g - top.g) * y / (kSize - 1),
                  top.b + (bottom.b - top.b) * y / (kSize - 1)};
            if (insideShape(shape, x, y, kSize) || insideDot(imageIndex + 1, x, y, kSize)) c = {250, 250, 250};
            px[0] = static_cast<uint8_t>(c.r);
            px[1] = static_cast<uint8_t>(c.g);
            px[2] = static_cast<uint8_t>(c.b);
            px[3] = 255;
        }
    }
    return image;
}
