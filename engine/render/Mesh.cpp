/*
 * Maintains the facts derived from a mesh's vertices and indices, and merges one mesh into
 * another. Callers edit the public vectors and then call changed(), which rescans them for bounds
 * and shading flags and takes a new version; append does this by itself. Versions come from one
 * counter shared by all meshes.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <limits>

#include "engine/render/GpuSlot.h"

namespace sky {
namespace {
// Starts at 1, leaving 0 for a mesh on which changed() has not yet run. Atomic, so meshes built on
// different threads still get distinct numbers.
std::atomic<uint64_t> gNextVersion{1};
}

Bounds Bounds::transformed(const glm::mat4& m) const {
    // Centre and extents through the absolute matrix: exact for boxes, no corner loop.
    glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
    glm::vec3 e = extents();
    // A box with extents (2, 1, 1) turned 90 degrees about z gets r = (1, 2, 1). The absolute
    // values keep r from going negative under a mirroring matrix, so min stays at or below max.
    glm::vec3 r(0.0f);
    for (int i = 0; i < 3; ++i)
        r[i] = std::abs(m[0][i]) * e.x + std::abs(m[1][i]) * e.y + std::abs(m[2][i]) * e.z;
    return {c - r, c + r};
}

Mesh::Mesh() : gpu_(std::make_unique<GpuSlot>()) {}
Mesh::Mesh(std::string name) : name_(std::move(name)), gpu_(std::make_unique<GpuSlot>()) {}
Mesh::~Mesh() = default;
// The GPU slot moves along with the geometry, leaving the source without one; gpu() must not be
// called on a moved-from mesh.
Mesh::Mesh(Mesh&&) noexcept = default;
Mesh& Mesh::operator=(Mesh&&) noexcept = default;
Mesh::Mesh(const Mesh& o)
    : vertices(o.vertices), indices(o.indices), name_(o.name_), bounds_(o.bounds_),
      version_(gNextVersion++), gpu_(std::make_unique<GpuSlot>()) {}

void Mesh::changed() {
    version_ = gNextVersion++;
    whiteVertices_ = true;
    faceNormals_ = faceColors_ = false;
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Inverted limits, so the first vertex replaces both. The lowest float is -max(); min() would
    // be the smallest positive one.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        if (v.color != glm::vec4(1.0f)) whiteVertices_ = false;
    }
    bounds_ = {lo, hi};
    // Assumed true until a triangle disagrees. The comparisons are exact, so normals that differ
    // by rounding count as different.
    faceNormals_ = faceColors_ = true;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() || indices[t + 2] >= vertices.size()) {
            faceNormals_ = faceColors_ = false;  // broken indices (a model refuses them at load): promise nothing
            break;
        }
        const Vertex &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &c = vertices[indices[t + 2]];
        if (a.normal != b.normal || a.normal != c.normal) faceNormals_ = false;
        if (a.color != b.color || a.color != c.color) faceColors_ = false;
    }
}

// The part must be a different mesh, since its vertices are read while this one's vector grows.
void Mesh::append(const Mesh& part, const glm::mat4& m, const glm::vec4& tint) {
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
    // the direction (1, 1, 0) becomes (0.5, 1, 0).
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    // Taken before any vertex is added: with 24 vertices present, the part's index 3 becomes 27.
    uint32_t base = (uint32_t)vertices.size();
    for (const Vertex& v : part.vertices) {
        Vertex out = v;
        out.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
        glm::vec3 n = normalMatrix * v.normal;
        // A zero-length normal can't be normalised, so the original is kept.
        out.normal = glm::length(n) > 0 ? glm::normalize(n) : v.normal;
        out.color = v.color * tint;
        vertices.push_back(out);
    }
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        // A mirrored placement flips the winding; swap two corners to keep fronts outside.
        uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
    changed();
}

}  // namespace sky
