#pragma once
// Vertex arrays for meshes: per-vertex attributes 0..3 (position, normal, uv, colour)
// from the mesh's own buffers, per-instance attributes 4..10 (model matrix, normal
// matrix columns) pointed at a shared instance buffer before each batch.
#include <cstddef>

namespace sky {
class Mesh;
}

namespace sky::gl {

// Uploads when needed and binds the mesh's vertex array; false for an empty mesh.
bool bindMesh(const Mesh& mesh);
// Points the instance attributes of the bound vertex array at instanceBuffer + offset.
void bindInstances(unsigned instanceBuffer, size_t byteOffset);

constexpr int kInstanceStride = 112;  // sizeof(InstanceData)

}  // namespace sky::gl
