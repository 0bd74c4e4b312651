#pragma once
// What one pass draws: the visible renderers sorted into batches of one mesh and one
// material, each batch a run of instance matrices (one instanced draw call). Opaque
// batches are grouped by material then mesh; transparent things come one by one, far to
// near. Pure CPU work, so it is tested headless.
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Mesh.h"

namespace sky {

class Material;

struct Frustum {
    glm::vec4 planes[6];  // inside: dot(plane.xyz, p) + plane.w >= 0
    static Frustum fromMatrix(const glm::mat4& viewProjection);
    bool intersects(const Bounds& box) const;
};

// Where a shadow pass's casters must throw their shadows to matter: the camera's view,
// and the way (and reach) of the light. A caster whose box, swept along the light, stays
// outside one plane of the view shades nothing the camera sees.
struct ShadowReach {
    Frustum view;
    glm::vec3 sweep{0.0f};  // light direction times the farthest a shadow reaches
    float margin = 0.0f;    // world width of the filter around a shadow's edge
    bool reaches(const Bounds& caster) const;
};

// Where the shadow map has texels. The lit shader finds no shadow for a point that maps
// outside the map, so a renderer whose box maps wholly outside it is drawn without the
// shadow look-up: the same pixels for less work (most of a far view is past the map).
struct ShadowCover {
    glm::mat4 sample{1.0f};  // world to the map's texture space (0..1 on each axis)
    float margin = 0.0f;     // world reach of the look-up's normal offset
    float bias = 0.0f;       // depth bias, in the map's depth units
    bool covers(const Bounds& receiver) const;
};

struct InstanceData {
    glm::mat4 model;
    glm::vec4 normal[3];  // rows of the normal matrix (inverse transpose), padded
};

struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    bool mirrored = false;        // negative scale: fronts wind the other way
    bool receiveShadows = true;
    uint32_t first = 0;           // into DrawList::instances
    uint32_t count = 0;
};

class DrawList {
public:
    // Collects enabled mesh renderers inside the frustum. For a shadow pass (reach set)
    // only casters count whose shadow can reach the view, transparent renderers are left
    // out, and batches join across materials (depth needs none: their material is null).
    // With cover set, a receiver the shadow map does not cover is batched as not receiving,
    // unless it is small and its mesh and material have a receiving batch to join.
    void build(const Frustum& frustum, const glm::vec3& eye, const ShadowReach* reach = nullptr,
               const ShadowCover* cover = nullptr);
    void clear();

    std::vector<InstanceData> instances;
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;
    int visibleRenderers = 0;
    int culledRenderers = 0;  // left out as outside the frustum

    // Drawn when a renderer has no material.
    static const Material& defaultMaterial();
};

}  // namespace sky
