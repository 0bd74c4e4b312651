#pragma once
// Decoded sound: 16-bit samples, channels interleaved (left, right, left, ...).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sky {

struct PcmSound {
    int channels = 1;
    int frequency = 22050;          // sample frames per second
    std::vector<int16_t> samples;   // frames * channels values

    size_t frames() const { return channels > 0 ? samples.size() / (size_t)channels : 0; }
    double seconds() const { return frequency > 0 ? (double)frames() / frequency : 0.0; }
};

}  // namespace sky
