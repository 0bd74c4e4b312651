// Fuzz target for the cache-file reader. Anything the reader accepts must write back,
// and the written form must read again and write to the very same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/serial/nrbf/NrbfReader.h"
#include "engine/serial/nrbf/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sky::NrbfReadResult first = sky::NrbfReader::read({data, size});
    if (!first) {
        if (first.error.empty()) std::abort();  // a failure must say why
        return 0;
    }
    sky::NrbfWriteResult written = sky::NrbfWriter::write(*first.graph);
    if (!written.ok()) {
        std::fprintf(stderr, "read but cannot write back: %s\n", written.error.c_str());
        std::abort();
    }
    sky::NrbfReadResult second = sky::NrbfReader::read(written.bytes);
    if (!second) {
        std::fprintf(stderr, "own output does not read: %s\n", second.error.c_str());
        std::abort();
    }
    sky::NrbfWriteResult again = sky::NrbfWriter::write(*second.graph);
    if (!again.ok() || again.bytes != written.bytes) {
        std::fprintf(stderr, "writing is not stable across a round trip\n");
        std::abort();
    }
    return 0;
}
