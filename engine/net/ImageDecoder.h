#pragma once
// Turns downloaded bytes (PNG, JPEG, ...) into RGBA pixels.
#include <optional>
#include <string_view>

#include "engine/core/RgbaImage.h"

namespace sky {

class ImageDecoder {
public:
    // Larger pictures are refused before decoding: a small compressed file must not
    // be able to claim gigabytes of memory.
    static constexpr int kMaxSide = 4096;

    // Nothing when the bytes are not a picture stb_image can read. With `fitSide` above 0
    // a larger picture is scaled down (averaging, aspect kept) to fit fitSide x fitSide,
    // so only the small copy outlives the call.
    static std::optional<RgbaImage> decode(std::string_view bytes, int fitSide = 0);
};

}  // namespace sky
