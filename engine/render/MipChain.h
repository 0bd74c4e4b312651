#pragma once
// The smaller levels of a texture, worked out on the CPU: the software renderer's own mip
// generation draws each level with a shader it first has to compile, a tenth of a second
// for the first texture of a kind, and that cost landed on the first frame.
#include <cstdint>
#include <vector>

#include "engine/core/RgbaImage.h"

namespace sky {

// Levels 1.. of a w x h RGBA picture (level 0 is the picture itself), each half the size
// of the one before (at least 1), down to 1 x 1. Each texel is the bilinear sample of the
// level above at its centre, across then down in 256ths, as the software renderer's own
// generation does, so the levels are the ones it would have made.
std::vector<RgbaImage> mipChain(const uint8_t* rgba, int width, int height);

}  // namespace sky
