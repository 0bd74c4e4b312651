#pragma once
// Writes an object graph in the binary remoting format, record for record as the
// platform's binary formatter writes it: objects breadth-first from the root, each
// class's shape once (later objects of the class refer to it), each distinct string
// once (later uses are references), runs of nulls in arrays collapsed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/serial/nrbf/NrbfGraph.h"

namespace sky {

struct NrbfWriteResult {
    std::vector<uint8_t> bytes;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

class NrbfWriter {
public:
    // Fails (with the reason in error) on a graph the format cannot hold: a root that is
    // not an object, array or string, a reference outside the graph, a member count that
    // differs from the class, a primitive member whose value is not of its type.
    static NrbfWriteResult write(const NrbfGraph& graph);
};

}  // namespace sky
