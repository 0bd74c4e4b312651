#pragma once
// The menu's icons, painted from simple shapes (4x4 samples a pixel, so edges are soft).
#include "engine/core/RgbaImage.h"

namespace gen::icons {

constexpr int kSize = 64;

sky::RgbaImage back();   // a left arrow
sky::RgbaImage quit();   // a cross
sky::RgbaImage coin();   // a gold coin
sky::RgbaImage gem();    // a cut gem
sky::RgbaImage lock();   // a padlock
sky::RgbaImage arrow(bool right);  // a chevron for the showroom arrows

}  // namespace gen::icons
