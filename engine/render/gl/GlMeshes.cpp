/*
 * Keeps a vertex array and two buffers per mesh in its GpuSlot and uploads again when the mesh's
 * version or the context changes. A new version refills the same names; only a new context
 * generates new ones. A draw calls bindMesh first, then bindInstances, which writes the
 * per-instance pointers into whichever vertex array is bound.
 */
#include "engine/render/gl/GlMeshes.h"

#include <epoxy/gl.h>

#include "engine/render/DrawList.h"
#include "engine/render/GpuSlot.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GlContext.h"

namespace sky::gl {

static_assert(sizeof(InstanceData) == kInstanceStride);

bool bindMesh(const Mesh& mesh) {
    if (mesh.indices.empty()) return false;
    GpuSlot& slot = mesh.gpu();
    if (slot.validFor(currentContext()) && slot.uploadedVersion == mesh.version()) {
        glBindVertexArray(slot.buffers[2]);
        return true;
    }
    if (!slot.validFor(currentContext())) {
        slot.forget();
        glGenBuffers(2, slot.buffers);
        glGenVertexArrays(1, &slot.buffers[2]);
        slot.context = currentContext();
    }
    glBindVertexArray(slot.buffers[2]);
    glBindBuffer(GL_ARRAY_BUFFER, slot.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(), GL_STATIC_DRAW);
    // The element buffer binding is stored in the vertex array, so the array has to be bound
    // before this.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, uv));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, color));
    // Attributes 4 to 10 advance once per instance. They get no pointer here, so bindInstances has
    // to run before drawing.
    for (GLuint a = 4; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    slot.uploadedVersion = mesh.version();
    return true;
}

void bindInstances(unsigned buffer, size_t offset) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride, (void*)(offset + i * 16));
    // The normal matrix columns follow the 64 bytes of the model matrix, each padded to 16 bytes:
    // they start at 64, 80 and 96, and the last slot ends at 112, the stride.
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(8 + i, 3, GL_FLOAT, GL_FALSE, kInstanceStride, (void*)(offset + 64 + i * 16));
}

}  // namespace sky::gl
