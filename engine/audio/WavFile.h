#pragma once
// Reading and writing RIFF/WAVE files. Reads uncompressed PCM (8, 16, 24 or 32 bits,
// 32-bit float, plain or "extensible" headers), mono or stereo, into 16-bit samples;
// writes 16-bit PCM. Anything else is refused with a reason, never half-read.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/PcmSound.h"

namespace sky {

class WavFile {
public:
    // The sound, or nothing and a reason in `error`.
    static std::optional<PcmSound> parse(const std::vector<uint8_t>& bytes, std::string& error);
    static std::optional<PcmSound> read(const std::filesystem::path& file, std::string& error);

    // 16-bit PCM; the same sound always gives the same bytes.
    static std::vector<uint8_t> encode(const PcmSound& sound);
    static bool write(const std::filesystem::path& file, const PcmSound& sound, std::string& error);

    static constexpr size_t kMaxFileBytes = 64u << 20;  // no clip of the game comes near this
    static constexpr int kMinFrequency = 1000;
    static constexpr int kMaxFrequency = 192000;
};

}  // namespace sky
