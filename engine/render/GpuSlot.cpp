#include "engine/render/GpuSlot.h"

namespace sky {
namespace {
std::mutex gMutex;
std::vector<GpuSlot::Retired> gRetired;
}  // namespace

GpuSlot::~GpuSlot() {
    if (context == 0) return;
    std::lock_guard lock(gMutex);
    gRetired.push_back({context, {buffers[0], buffers[1], buffers[2]}, texture, framebuffer, renderbuffer});
}

void GpuSlot::forget() {
    context = 0;
    uploadedVersion = 0;
    buffers[0] = buffers[1] = buffers[2] = 0;
    texture = framebuffer = renderbuffer = 0;
    width = height = 0;
}

std::vector<GpuSlot::Retired> GpuSlot::takeRetired() {
    std::lock_guard lock(gMutex);
    return std::move(gRetired);
}

}  // namespace sky
