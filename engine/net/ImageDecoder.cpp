/*
 * Decodes a picture held in memory into RGBA pixels and, when asked, reduces it to fit a square.
 * decode() checks the size named in the header before it lets stb_image allocate the full picture,
 * then either copies the pixels or passes them to shrink(). The buffer from stb_image is freed on
 * both paths, so the result owns its own memory.
 */
#include "engine/net/ImageDecoder.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace sky {

namespace {
// Each target pixel is the mean of the source block it covers.
RgbaImage shrink(const stbi_uc* src, int width, int height, int fitSide) {
    // The tighter side decides: 4096 x 2048 with fitSide 256 gives min(0.0625, 0.125), so the
    // result is 256 x 128.
    const double scale = std::min(double(fitSide) / width, double(fitSide) / height);
    RgbaImage out;
    // A very long picture could round down to nothing: 4000 x 10 fitted to 100 gives a height of
    // 0.25, which is raised to 1.
    out.width = std::max(1, int(width * scale));
    out.height = std::max(1, int(height * scale));
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        // Blocks meet without gap or overlap: 5 source rows onto 2 target rows gives rows 0-1 and
        // 2-4. The y0 + 1 keeps a block from being empty, so n below is at least 1.
        const int y0 = int(int64_t(y) * height / out.height), y1 = std::max(y0 + 1, int(int64_t(y + 1) * height / out.height));
        for (int x = 0; x < out.width; ++x) {
            const int x0 = int(int64_t(x) * width / out.width), x1 = std::max(x0 + 1, int(int64_t(x + 1) * width / out.width));
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const stbi_uc* row = src + (size_t(sy) * size_t(width) + size_t(x0)) * 4;
                for (int sx = x0; sx < x1; ++sx, row += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += row[c];
            }
            const uint64_t n = uint64_t(y1 - y0) * uint64_t(x1 - x0);
            uint8_t* dst = &out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
            // Adding half of n rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
            for (int c = 0; c < 4; ++c) dst[c] = uint8_t((sum[c] + n / 2) / n);
        }
    }
    return out;
}
}  // namespace

std::optional<RgbaImage> ImageDecoder::decode(std::string_view bytes, int fitSide) {
    // stb_image takes the length as an int, so longer input is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) return std::nullopt;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;

    // The final 4 asks for RGBA whatever the source holds; channels still reports the source's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) return std::nullopt;
    if (fitSide > 0 && (width > fitSide || height > fitSide)) {
        RgbaImage small = shrink(pixels, width, height, fitSide);
        stbi_image_free(pixels);
        return small;
    }
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::memcpy(image.rgba.data(), pixels, image.rgba.size());
    stbi_image_free(pixels);
    return image;
}

}  // namespace sky
