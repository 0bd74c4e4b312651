/*
 * Connects a scene object to what the render passes need: its mesh, its material, and world-space
 * values cached per renderer. Enabling adds it to a global list and disabling removes it. The
 * caches are checked against version numbers on access, so nothing has to notify them of a change.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/render/RenderRegistry.h"

SKY_ENUM(sky::PrimitiveType, "Box", "Plane", "Sphere", "Cylinder", "Capsule", "Wedge")

namespace sky {
namespace {
LiveList<MeshRenderer>& renderers() {
    // Built on first use, so it doesn't depend on the order of static initialisation between
    // source files.
    static LiveList<MeshRenderer> l;
    return l;
}
}  // namespace

SKY_REGISTER(MeshRenderer) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("model", &MeshRenderer::model);
    t.field("sharedMaterial", &MeshRenderer::sharedMaterial);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
}

void MeshRenderer::onEnable() { renderers().add(this); }
void MeshRenderer::onDisable() { renderers().remove(this); }
const std::vector<MeshRenderer*>& MeshRenderer::all() { return renderers().items(); }

std::shared_ptr<Material> MeshRenderer::material() {
    // The second test notices that sharedMaterial was assigned directly since the last call; the
    // old instance is then dropped and the new material cloned.
    if (!instance_ || sharedMaterial != instance_) {
        instance_ = sharedMaterial ? sharedMaterial->clone() : Material::create("Standard", "Default-Material (Instance)");
        sharedMaterial = instance_;
    }
    return instance_;
}

// Makes no copy: if m is also used elsewhere, edits through material() show there too. Passing
// null makes the next material() call create a default one.
void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
    instance_ = m;
    sharedMaterial = std::move(m);
}

// A model without a mesh falls back to the primitive.
std::shared_ptr<const Mesh> MeshRenderer::currentMesh() const {
    if (model && model->mesh()) return model->mesh();
    return Primitives::get(mesh);
}

const glm::mat4& MeshRenderer::worldMatrix() const {
    uint64_t v = transform().renderVersion();
    if (v != worldVersion_) {
        world_ = transform().renderMatrix();
        worldVersion_ = v;
    }
    return world_;
}

const MeshRenderer::DrawState& MeshRenderer::drawState(const Mesh& mesh) const {
    uint64_t v = transform().renderVersion();
    // The address alone isn't enough, as a mesh can be edited in place or a new one allocated
    // where an old one was; its version catches both.
    if (v == drawVersion_ && &mesh == drawMesh_ && mesh.version() == drawMeshVersion_) return draw_;
    const glm::mat4& world = worldMatrix();
    draw_.bounds = mesh.bounds().transformed(world);
    glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(world)));
    for (int i = 0; i < 3; ++i) draw_.normal[i] = glm::vec4(n[i], 0.0f);
    draw_.mirrored = glm::determinant(glm::mat3(world)) < 0;
    drawVersion_ = v;
    // Kept for comparison and not dereferenced, so the mesh may be destroyed in the meantime.
    drawMesh_ = &mesh;
    drawMeshVersion_ = mesh.version();
    return draw_;
}

// Returns a copy, because the cached state is overwritten when the transform or mesh changes.
Bounds MeshRenderer::bounds() const { return drawState(*currentMesh()).bounds; }

}  // namespace sky
