#include "engine/render/GpuSlot.h"

#include "engine/render/gl/GlContext.h"

namespace sky {
namespace {
struct RetireQueue {
    std::mutex mutex;
    std::vector<GpuSlot::Retired> items;
};
// Never destroyed: slots held by static caches die at exit, after ordinary globals.
RetireQueue& queue() {
    static RetireQueue* q = new RetireQueue();
    return *q;
}
}  // namespace

GpuSlot::~GpuSlot() {
    // Names of a context that is gone went with it.
    if (context == 0 || context != gl::currentContext()) return;
    RetireQueue& q = queue();
    std::lock_guard lock(q.mutex);
    q.items.push_back({context, {buffers[0], buffers[1], buffers[2]}, texture, framebuffer, renderbuffer});
}

void GpuSlot::forget() {
    context = 0;
    uploadedVersion = 0;
    buffers[0] = buffers[1] = buffers[2] = 0;
    texture = framebuffer = renderbuffer = 0;
    width = height = 0;
}

std::vector<GpuSlot::Retired> GpuSlot::takeRetired() {
    RetireQueue& q = queue();
    std::lock_guard lock(q.mutex);
    return std::move(q.items);
}

}  // namespace sky
