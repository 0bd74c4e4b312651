#pragma once
// The menu's icons, painted from simple shapes (4x4 samples a pixel, so edges are soft).
#include <functional>

#include "engine/core/RgbaImage.h"

namespace gen::icons {

constexpr int kSize = 64;

struct Rgba {
    int r, g, b, a;
};

// Paints colour(x, y) (coordinates 0..1, y down) wherever inside(x, y) holds, averaged
// over 4x4 samples per pixel, on a size x size square.
sky::RgbaImage paint(const std::function<bool(double, double)>& inside, const std::function<Rgba(double, double)>& colour,
                     int size = kSize);
// Distance from (x, y) to the segment a-b.
double segment(double x, double y, double ax, double ay, double bx, double by);

sky::RgbaImage back();   // a left arrow
sky::RgbaImage quit();   // a cross
sky::RgbaImage coin();   // a gold coin
sky::RgbaImage gem();    // a cut gem
sky::RgbaImage lock();   // a padlock
sky::RgbaImage arrow(bool right);  // a chevron for the showroom arrows

}  // namespace gen::icons
