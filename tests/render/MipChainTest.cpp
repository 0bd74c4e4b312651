// The texture levels made on the CPU against the ones the GL driver makes itself.
#include <epoxy/gl.h>

#include "GlFixture.h"
#include "engine/render/MipChain.h"

using skytest::GlFixture;

namespace {
// A linear congruential generator, so the same seed gives the same picture on each run. Unsigned
// overflow wraps by definition, and the top byte is taken because the low bits of such a generator
// repeat quickly.
std::vector<uint8_t> noise(int w, int h, uint32_t seed) {
    std::vector<uint8_t> px((size_t)w * h * 4);
    for (auto& b : px) {
        seed = seed * 1664525u + 1013904223u;
        b = (uint8_t)(seed >> 24);
    }
    return px;
}

// glGenerateMipmap's levels of a w x h picture, level 1 down.
std::vector<sky::RgbaImage> driverLevels(const std::vector<uint8_t>& px, int w, int h) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are read and written without padding, as the vectors store them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    std::vector<sky::RgbaImage> levels;
    // Sides halve rounding down and stop at one: 7x3 gives 3x1 and 1x1, while 1x8 gives three
    // levels.
    for (int level = 1; w > 1 || h > 1; ++level) {
        w = std::max(1, w / 2), h = std::max(1, h / 2);
        sky::RgbaImage img{w, h, std::vector<uint8_t>((size_t)w * h * 4)};
        // Needs the GL context that the fixture's SetUp() made current.
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
        levels.push_back(std::move(img));
    }
    glDeleteTextures(1, &id);
    return levels;
}
}  // namespace

// The sizes mix powers of two with odd and one-pixel sides, where halving leaves a row or column
// over and filters differ most easily.
TEST_F(GlFixture, CpuMipLevelsMatchTheDrivers) {
    struct Size { int w, h; };
    for (Size s : {Size{64, 64}, Size{128, 32}, Size{40, 22}, Size{320, 180}, Size{7, 3}, Size{6, 5}, Size{1, 8}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // Seeding by size gives a repeatable picture: 7x3 uses 220.
        std::vector<uint8_t> px = noise(s.w, s.h, (uint32_t)(s.w * 31 + s.h));
        std::vector<sky::RgbaImage> ours = sky::mipChain(px.data(), s.w, s.h);
        std::vector<sky::RgbaImage> theirs = driverLevels(px, s.w, s.h);
        // Stops here on a mismatch, because the loops below index both chains together.
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t l = 0; l < ours.size(); ++l) {
            ASSERT_EQ(ours[l].width, theirs[l].width);
            ASSERT_EQ(ours[l].height, theirs[l].height);
            int worst = 0;
            for (size_t i = 0; i < ours[l].rgba.size(); ++i)
                worst = std::max(worst, std::abs((int)ours[l].rgba[i] - (int)theirs[l].rgba[i]));
            // The same on the software renderer; another driver may round a step apart.
            EXPECT_LE(worst, 1) << "level " << l + 1;
        }
    }
}
