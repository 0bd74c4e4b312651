#pragma once
// Object graphs kept in files: written atomically, read whole with the reader's limits.
#include <filesystem>
#include <string>

#include "engine/serial/nrbf/NrbfGraph.h"
#include "engine/serial/nrbf/NrbfReader.h"

namespace sky {

class NrbfFile {
public:
    // Returns "" on success, else what failed; on failure the old file is untouched.
    static std::string save(const std::filesystem::path& path, const NrbfGraph& graph);
    // A missing, unreadable, oversized or malformed file gives an error naming the file.
    static NrbfReadResult load(const std::filesystem::path& path, const NrbfReadLimits& limits = {});
};

}  // namespace sky
