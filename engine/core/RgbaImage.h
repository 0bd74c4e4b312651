#pragma once
// A decoded picture in memory: 8-bit RGBA rows, top row first. Textures are made from
// it; screenshots and render-target read-backs produce it.
#include <cstdint>
#include <vector>

namespace sky {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace sky
