#pragma once
// Triangle geometry on the CPU: what primitives, assembled models and particles are made
// of. The renderer uploads a mesh once and again whenever its version changes.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace sky {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};  // multiplied with the material colour (assembled models tint their parts)
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    bool contains(const glm::vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
    // The axis-aligned box around this box after a transform.
    Bounds transformed(const glm::mat4& m) const;
};

class GpuSlot;

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    Mesh(Mesh&&) noexcept;
    Mesh& operator=(Mesh&&) noexcept;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles, clockwise seen from the front (outside)

    // Call after editing vertices or indices: recomputes bounds, marks the upload stale.
    void changed();
    const Bounds& bounds() const { return bounds_; }
    uint64_t version() const { return version_; }
    size_t triangleCount() const { return indices.size() / 3; }
    // Every vertex's colour is white (as of the last changed()): the renderer then leaves the
    // vertex colour out of the pixel's inputs.
    bool whiteVertices() const { return whiteVertices_; }
    // Each triangle's three corners share their normal (a box's faces) or their colour (a
    // model's parts): the renderer takes it from one corner instead of blending it per pixel.
    bool faceNormals() const { return faceNormals_; }
    bool faceColors() const { return faceColors_; }

    // Appends another mesh placed by a matrix and tinted (assembled models).
    void append(const Mesh& part, const glm::mat4& placement, const glm::vec4& tint = glm::vec4(1.0f));

    GpuSlot& gpu() const { return *gpu_; }

private:
    std::string name_;
    Bounds bounds_;
    uint64_t version_ = 0;
    bool whiteVertices_ = true, faceNormals_ = false, faceColors_ = false;
    std::unique_ptr<GpuSlot> gpu_;
};

}  // namespace sky
