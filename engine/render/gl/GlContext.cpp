/*
 * Numbers GL contexts from 1 upward and deletes retired GPU names only while the context that made
 * them is current. Slots of another context are skipped without a GL call, because the same number
 * could now name a live object.
 */
#include "engine/render/gl/GlContext.h"

#include <epoxy/gl.h>

#include "engine/render/GpuSlot.h"

namespace sky::gl {
namespace {
uint32_t gGeneration = 0;
uint32_t gCurrent = 0;
}  // namespace

uint32_t currentContext() { return gCurrent; }
bool contextAlive() { return gCurrent != 0; }

void beginContext() { gCurrent = ++gGeneration; }

void endContext() {
    // Has to come before the reset: with gCurrent at 0, deleteRetired() skips every slot.
    deleteRetired();
    gCurrent = 0;
}

void deleteRetired() {
    for (const GpuSlot::Retired& r : GpuSlot::takeRetired()) {
        if (r.context != gCurrent || gCurrent == 0) continue;  // died with its context
        if (r.buffers[0]) glDeleteBuffers(1, &r.buffers[0]);
        if (r.buffers[1]) glDeleteBuffers(1, &r.buffers[1]);
        if (r.buffers[2]) glDeleteVertexArrays(1, &r.buffers[2]);
        if (r.texture) glDeleteTextures(1, &r.texture);
        if (r.framebuffer) glDeleteFramebuffers(1, &r.framebuffer);
        if (r.renderbuffer) glDeleteRenderbuffers(1, &r.renderbuffer);
    }
}

}  // namespace sky::gl
