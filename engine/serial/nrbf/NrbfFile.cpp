/*
 * Joins the NRBF writer and reader to AtomicFile, so that a graph is serialized completely before
 * the disk is touched and a file is size-checked before it is decoded.
 */
#include "engine/serial/nrbf/NrbfFile.h"

#include "engine/serial/nrbf/AtomicFile.h"
#include "engine/serial/nrbf/NrbfWriter.h"

namespace sky {

std::string NrbfFile::save(const std::filesystem::path& path, const NrbfGraph& graph) {
    NrbfWriteResult written = NrbfWriter::write(graph);
    if (!written.ok()) return "cannot serialize " + path.string() + ": " + written.error;
    return AtomicFile::write(path, written.bytes);
}

NrbfReadResult NrbfFile::load(const std::filesystem::path& path, const NrbfReadLimits& limits) {
    std::vector<uint8_t> bytes;
    NrbfReadResult result;
    result.error = AtomicFile::read(path, bytes, limits.maxInputBytes);
    if (!result.error.empty()) return result;
    result = NrbfReader::read(bytes, limits);
    // Only decoding errors get the path added here; those from AtomicFile::read already name it.
    if (!result) result.error = path.string() + ": " + result.error;
    return result;
}

}  // namespace sky
