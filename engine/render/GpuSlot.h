#pragma once
// GL names that belong to a CPU-side render object (mesh, texture, render target). The
// object owns its slot; the renderer fills it lazily on the main thread. When the object
// dies its names are queued and the renderer deletes them at its next frame, as long as
// the context that made them still exists. Headless runs never fill a slot.
#include <cstdint>
#include <mutex>
#include <vector>

namespace sky {

class GpuSlot {
public:
    GpuSlot() = default;
    ~GpuSlot();
    GpuSlot(const GpuSlot&) = delete;
    GpuSlot& operator=(const GpuSlot&) = delete;

    // The context generation these names belong to; 0 when empty.
    uint32_t context = 0;
    uint64_t uploadedVersion = 0;
    unsigned buffers[3] = {0, 0, 0};  // meshes: vertex, index buffer, vertex array
    unsigned texture = 0;
    unsigned framebuffer = 0;
    unsigned renderbuffer = 0;
    int width = 0, height = 0;

    bool validFor(uint32_t currentContext) const { return context != 0 && context == currentContext; }
    void forget();  // drops the names without deleting them (their context is gone)

    // For the renderer: names of dead slots, to delete with the context current.
    struct Retired {
        uint32_t context;
        unsigned buffers[3];
        unsigned texture, framebuffer, renderbuffer;
    };
    static std::vector<Retired> takeRetired();
};

}  // namespace sky
