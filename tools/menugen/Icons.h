#pragma once
// The menu's icons, painted from simple shapes (4x4 samples a pixel, so edges are soft).
#include "engine/render/Image.h"

namespace gen::icons {

constexpr int kSize = 64;

sky::Image back();   // a left arrow
sky::Image quit();   // a cross
sky::Image coin();   // a gold coin
sky::Image gem();    // a cut gem
sky::Image lock();   // a padlock
sky::Image arrow(bool right);  // a chevron for the showroom arrows

}  // namespace gen::icons
