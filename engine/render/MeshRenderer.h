#pragma once
// Draws a mesh with a material at its object's transform: a built-in primitive, or an
// assembled model when one is set. Renderers that share a mesh and a material draw
// together in one instanced call.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace sky {

class Material;
class Model;

class MeshRenderer : public Component {
    SKY_TYPE(MeshRenderer, Component)
public:
    PrimitiveType mesh = PrimitiveType::Box;
    std::shared_ptr<Model> model;              // drawn instead of mesh when set
    std::shared_ptr<Material> sharedMaterial;  // may be shared with other renderers; null draws grey
    bool castShadows = true;
    bool receiveShadows = true;

    // This renderer's own material: on first access (or after sharedMaterial was replaced)
    // a copy of sharedMaterial is made and put in its place, so changes stay local.
    std::shared_ptr<Material> material();
    void setMaterial(std::shared_ptr<Material> m);  // becomes this renderer's own material

    std::shared_ptr<const Mesh> currentMesh() const;
    // The world-space box around what it draws.
    Bounds bounds() const;
    // The local-to-world matrix, cached until the transform moves.
    const glm::mat4& worldMatrix() const;

    // What every pass asks of a renderer, kept until the transform moves or the mesh
    // changes: most of a map stands still, so culling it costs a plane test per box.
    struct DrawState {
        Bounds bounds;                // world space
        glm::vec4 normal[3];          // rows of the normal matrix (inverse transpose), padded
        bool mirrored = false;        // negative scale: fronts wind the other way
    };
    const DrawState& drawState(const Mesh& mesh) const;

    static const std::vector<MeshRenderer*>& all();  // enabled renderers on active objects

    void onEnable() override;
    void onDisable() override;

private:
    std::shared_ptr<Material> instance_;
    mutable glm::mat4 world_{1.0f};
    mutable uint64_t worldVersion_ = ~0ull;
    mutable DrawState draw_;
    mutable const Mesh* drawMesh_ = nullptr;
    mutable uint64_t drawMeshVersion_ = 0, drawVersion_ = ~0ull;
};

}  // namespace sky
