#pragma once
// Replaces a file in one step: the bytes go to a temporary file beside it, are flushed
// to disk, and the temporary file is renamed over the old one. A crash or a full disk
// leaves either the old file or the new one, never a torn mix.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace sky {

class AtomicFile {
public:
    // Returns "" on success, else what failed (the old file is then untouched).
    static std::string write(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    // Reads a whole file of at most maxBytes. Returns "" on success, else what failed.
    static std::string read(const std::filesystem::path& path, std::vector<uint8_t>& bytes,
                            size_t maxBytes);
};

}  // namespace sky
