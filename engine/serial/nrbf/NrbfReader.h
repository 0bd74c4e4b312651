#pragma once
// Reads an object graph in the binary remoting format. The input is untrusted: every
// length, count and id is checked against the input and the limits below, and anything
// malformed or truncated gives an error text, never a crash or a runaway allocation.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/serial/nrbf/NrbfGraph.h"

namespace sky {

struct NrbfReadLimits {
    size_t maxInputBytes = 32u << 20;
    size_t maxDepth = 64;            // objects written inside other objects' records
    size_t maxValues = 2u << 20;     // member values and array elements, whole graph
    size_t maxStringBytes = 64u << 20;  // string bytes, counting every copy a reference makes
};

struct NrbfReadResult {
    std::optional<NrbfGraph> graph;  // set on success
    std::string error;               // what is wrong and at which byte, on failure
    explicit operator bool() const { return graph.has_value(); }
};

class NrbfReader {
public:
    // Reads one whole stream: the header, records, the message end, nothing after it.
    // References may point forward; every one must resolve.
    static NrbfReadResult read(std::span<const uint8_t> bytes, const NrbfReadLimits& limits = {});
};

}  // namespace sky
