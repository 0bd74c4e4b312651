/*
 * Stores one JOV_Data on disk by turning it into an object graph for the NRBF writer, and loads it
 * back along the reverse path under a size cap, with failures passed back as text.
 */
#include "game/crosspromo/JOV_Lib/JOV_Ads.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/serial/nrbf/NrbfFile.h"
#include "game/crosspromo/JOV_Lib/JOV_DataGraph.h"

namespace stunts::JOV_Lib {

namespace {
// The cache holds three small JSON files' worth of data; anything far larger is not ours.
sky::NrbfReadLimits cacheLimits() {
    sky::NrbfReadLimits limits;
    // 16u << 20 is 16 * 1,048,576 = 16,777,216 bytes.
    limits.maxInputBytes = 16u << 20;
    return limits;
}
}  // namespace

std::filesystem::path JOV_Ads::filePath() { return sky::Paths::dataDir() / kFileName; }

std::string JOV_Ads::SaveJOV_DataFile(const JOV_Data& data) { return SaveJOV_DataFile(data, filePath()); }

std::string JOV_Ads::SaveJOV_DataFile(const JOV_Data& data, const std::filesystem::path& path) {
    return sky::NrbfFile::save(path, JOV_DataGraph::toGraph(data));
}

std::optional<JOV_Data> JOV_Ads::GetData() {
    std::string error;
    return GetData(error);
}

std::optional<JOV_Data> JOV_Ads::GetData(std::string& error) {
    error.clear();
    const std::filesystem::path path = filePath();
    std::error_code ec;
    // The error_code overload does not throw; a check that fails counts as no file, so the caller
    // gets an empty result with an empty error.
    if (!std::filesystem::exists(path, ec)) return std::nullopt;

    sky::NrbfReadResult read = sky::NrbfFile::load(path, cacheLimits());
    if (!read) {
        error = read.error;
    } else if (std::optional<JOV_Data> data = JOV_DataGraph::fromGraph(*read.graph, error)) {
        return data;
    } else {
        // fromGraph knows only class and member names, so the path is added here.
        error = path.string() + ": " + error;
    }
    sky::Log::warning("JOV cache file unusable: " + error);
    return std::nullopt;
}

}  // namespace stunts::JOV_Lib
