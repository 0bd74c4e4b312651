/*
 * Each icon pairs a test for which points belong to the shape with a function for their colour,
 * and hands both to paint, which turns them into pixels. Arrows and crosses are unions of thick
 * strokes, made by comparing the distance from segment with half the stroke's width. Shapes are
 * written in 0..1 coordinates, so they do not depend on the pixel size.
 */
#include "Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace gen::icons {
namespace {
Rgba white(double, double) { return {255, 255, 255, 255}; }
}  // namespace

sky::RgbaImage paint(const std::function<bool(double, double)>& inside, const std::function<Rgba(double, double)>& colour,
                     int size) {
    sky::RgbaImage img;
    img.width = img.height = size;
    // Pixels that no sample hits keep these zeros and stay fully transparent.
    img.rgba.assign((size_t)size * size * 4, 0);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            int hits = 0;
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at the centres of a 4x4 grid, at 0.125, 0.375, 0.625 and 0.875
                    // of the pixel.
                    double x = (px + (sx + 0.5) / 4) / size, y = (py + (sy + 0.5) / 4) / size;
                    if (!inside(x, y)) continue;
                    Rgba c = colour(x, y);
                    ++hits, r += c.r, g += c.g, b += c.b, a += c.a;
                }
            if (!hits) continue;
            uint8_t* p = &img.rgba[((size_t)py * size + px) * 4];
            // Colour is averaged over the hits alone, so edges do not darken, while alpha is
            // divided by all 16 samples. Four opaque white hits give 255, 255, 255 with alpha 64.
            // Channels must stay within 0..255 to fit the byte.
            p[0] = (uint8_t)std::lround(r / hits);
            p[1] = (uint8_t)std::lround(g / hits);
            p[2] = (uint8_t)std::lround(b / hits);
            p[3] = (uint8_t)std::lround(a / 16);  // coverage
        }
    return img;
}

double segment(double x, double y, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    // Clamping t to the ends gives strokes round caps. The two ends must differ, since their
    // squared distance is the divisor.
    double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

sky::RgbaImage back() {
    return paint(
        [](double x, double y) {
            return segment(x, y, 0.25, 0.5, 0.8, 0.5) < 0.07 || segment(x, y, 0.25, 0.5, 0.5, 0.25) < 0.07 ||
                   segment(x, y, 0.25, 0.5, 0.5, 0.75) < 0.07;
        },
        white);
}

sky::RgbaImage quit() {
    return paint([](double x, double y) { return segment(x, y, 0.25, 0.25, 0.75, 0.75) < 0.075 || segment(x, y, 0.75, 0.25, 0.25, 0.75) < 0.075; },
                 white);
}

sky::RgbaImage coin() {
    return paint([](double x, double y) { return std::hypot(x - 0.5, y - 0.5) < 0.45; },
                 [](double x, double y) {
                     double d = std::hypot(x - 0.5, y - 0.5);
                     if (d > 0.38) return Rgba{196, 128, 20, 255};                // rim
                     if (d > 0.3 && d < 0.33) return Rgba{214, 150, 30, 255};     // inner ring
                     // The shine fades to nothing at the diagonal x + y = 1. At (0.3, 0.3) it is
                     // 16, which gives red 245 and green 206.
                     double shine = std::clamp(1.0 - (x + y), 0.0, 1.0) * 40;     // lit from the top left
                     return Rgba{(int)std::min(255.0, 240 + shine / 3), (int)(190 + shine), 40, 255};
                 });
}

sky::RgbaImage gem() {
    return paint(
        [](double x, double y) {
            if (y < 0.2 || y > 0.85) return false;
            // The half width grows from 0.2 to 0.45 at y 0.4, where the lower part takes over at
            // the same 0.45 and narrows to a point at 0.85.
            if (y < 0.4) return std::abs(x - 0.5) < 0.2 + (y - 0.2) * 1.25;  // crown
            return std::abs(x - 0.5) < 0.45 * (0.85 - y) / 0.45;            // pavilion
        },
        [](double x, double y) {
            if (y < 0.4) return x < 0.5 ? Rgba{150, 240, 255, 255} : Rgba{90, 210, 250, 255};
            return x < 0.5 ? Rgba{40, 170, 230, 255} : Rgba{20, 120, 200, 255};
        });
}

sky::RgbaImage lock() {
    return paint(
        [](double x, double y) {
            bool body = x > 0.22 && x < 0.78 && y > 0.45 && y < 0.88;
            double ring = std::hypot(x - 0.5, y - 0.45);
            bool shackle = y < 0.45 && ring > 0.14 && ring < 0.22;
            // Short bars under the ring's ends, centred on its middle radius of 0.18 and just as
            // thick, bridge the seam at y 0.45 that both strict comparisons leave out.
            bool sides = (std::abs(x - 0.32) < 0.04 || std::abs(x - 0.68) < 0.04) && y >= 0.4 && y <= 0.5;
            return body || shackle || sides;
        },
        [](double x, double y) {
            // The keyhole is only a darker colour; the pixels there stay opaque.
            bool keyhole = std::hypot(x - 0.5, y - 0.62) < 0.06 || (std::abs(x - 0.5) < 0.025 && y > 0.62 && y < 0.76);
            if (keyhole && y > 0.45) return Rgba{60, 60, 70, 255};
            return Rgba{235, 235, 240, 255};
        });
}

sky::RgbaImage arrow(bool right) {
    // The two directions mirror each other about x 0.5.
    double tip = right ? 0.7 : 0.3, tail = right ? 0.35 : 0.65;
    return paint([=](double x, double y) { return segment(x, y, tail, 0.2, tip, 0.5) < 0.08 || segment(x, y, tip, 0.5, tail, 0.8) < 0.08; },
                 white);
}

}  // namespace gen::icons
