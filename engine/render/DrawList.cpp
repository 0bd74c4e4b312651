#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace sky {
namespace {
constexpr float kLargeExtent = 30.0f;

struct Item {
    const Mesh* mesh;
    const Material* material;
    const glm::mat4* world;
    const MeshRenderer::DrawState* state;
    bool receive;
    bool outside;  // would receive, but the shadow map does not cover it
    float distance;
};

bool sameBatch(const Item& a, const Item& b) {
    return a.mesh == b.mesh && a.material == b.material && a.state->mirrored == b.state->mirrored;
}

// A small thing past the shadow map drawn with the look-up shades the same pixels (none of
// them finds a shadow), and it covers few: where its mesh and material have a receiving
// batch anyway, it joins that one rather than costing a draw of its own. Large surfaces
// past the map (the far ground) stay apart: their many pixels skip the look-up. `solid`
// comes sorted by batch, then receiving last, then near to far.
void joinSmallOutsideCover(std::vector<Item>& solid) {
    for (size_t i = 0; i < solid.size();) {
        size_t end = i + 1;
        while (end < solid.size() && sameBatch(solid[i], solid[end])) ++end;
        if (solid[end - 1].receive && !solid[i].receive) {
            bool joined = false;
            for (size_t k = i; k < end && !solid[k].receive; ++k)
                if (solid[k].outside && glm::length(solid[k].state->bounds.extents()) < kLargeExtent) {
                    solid[k].receive = true;
                    joined = true;
                }
            if (joined)
                std::sort(solid.begin() + (long)i, solid.begin() + (long)end, [](const Item& a, const Item& b) {
                    if (a.receive != b.receive) return a.receive < b.receive;
                    return a.distance < b.distance;
                });
        }
        i = end;
    }
}
}  // namespace

Frustum Frustum::fromMatrix(const glm::mat4& m) {
    Frustum f;
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    f.planes[0] = r3 + r0;
    f.planes[1] = r3 - r0;
    f.planes[2] = r3 + r1;
    f.planes[3] = r3 - r1;
    f.planes[4] = r3 + r2;
    f.planes[5] = r3 - r2;
    for (auto& p : f.planes) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    return f;
}

bool Frustum::intersects(const Bounds& b) const {
    glm::vec3 c = b.center(), e = b.extents();
    for (const auto& p : planes) {
        float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    }
    return true;
}

bool ShadowReach::reaches(const Bounds& b) const {
    glm::vec3 c = b.center(), e = b.extents() + glm::vec3(margin);
    for (const auto& p : view.planes) {
        float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
        float d = glm::dot(glm::vec3(p), c) + p.w;
        // Distance to a plane changes linearly along the sweep: outside at both ends is
        // outside all the way.
        if (d < -r && d + glm::dot(glm::vec3(p), sweep) < -r) return false;
    }
    return true;
}

bool ShadowCover::covers(const Bounds& b) const {
    // The map's matrix is affine (a directional light): the box's image is centre and
    // extents through it.
    glm::vec3 c = b.center(), e = b.extents() + glm::vec3(margin);
    glm::vec3 mc = glm::vec3(sample * glm::vec4(c, 1.0f));
    glm::mat3 a(sample);
    glm::vec3 me = glm::abs(a[0]) * e.x + glm::abs(a[1]) * e.y + glm::abs(a[2]) * e.z;
    glm::vec3 lo = mc - me, hi = mc + me;
    constexpr float eps = 1e-4f;
    return hi.x > -eps && lo.x < 1 + eps && hi.y > -eps && lo.y < 1 + eps && lo.z - bias < 1 + eps;
}

const Material& DrawList::defaultMaterial() {
    static const auto m = [] {
        auto mat = Material::create("Standard", "Default-Material");
        mat->setColor({0.8f, 0.8f, 0.8f, 1});
        return mat;
    }();
    return *m;
}

void DrawList::clear() {
    instances.clear();
    opaque.clear();
    transparent.clear();
    visibleRenderers = 0;
    culledRenderers = 0;
}

void DrawList::build(const Frustum& frustum, const glm::vec3& eye, const ShadowReach* reach, const ShadowCover* cover) {
    clear();
    const bool shadowCasters = reach != nullptr;
    std::vector<Item> solid, blended;
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (shadowCasters && !r->castShadows) continue;
        const Material* mat = r->sharedMaterial ? r->sharedMaterial.get() : &defaultMaterial();
        if (mat->isSkybox()) continue;
        bool isTransparent = mat->transparent();
        if (shadowCasters && isTransparent) continue;
        auto mesh = r->currentMesh();
        if (!mesh || mesh->indices.empty()) continue;
        const MeshRenderer::DrawState& state = r->drawState(*mesh);
        if (!frustum.intersects(state.bounds) || (reach && !reach->reaches(state.bounds))) {
            ++culledRenderers;
            continue;
        }
        const bool wants = r->receiveShadows && !shadowCasters;
        const bool receive = wants && (!cover || cover->covers(state.bounds));
        Item it{mesh.get(), shadowCasters ? nullptr : mat, &r->worldMatrix(), &state, receive, wants && !receive,
                glm::length(state.bounds.center() - eye)};
        (isTransparent ? blended : solid).push_back(it);
    }
    visibleRenderers = (int)(solid.size() + blended.size());
    std::sort(solid.begin(), solid.end(), [](const Item& a, const Item& b) {
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.state->mirrored != b.state->mirrored) return a.state->mirrored < b.state->mirrored;
        if (a.receive != b.receive) return a.receive < b.receive;
        return a.distance < b.distance;  // near first within a batch: what is hidden is not shaded
    });
    if (cover) joinSmallOutsideCover(solid);
    std::sort(blended.begin(), blended.end(), [](const Item& a, const Item& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        return a.distance > b.distance;
    });
    instances.reserve(solid.size() + blended.size());
    auto push = [&](const Item& it) {
        InstanceData d;
        d.model = *it.world;
        for (int i = 0; i < 3; ++i) d.normal[i] = it.state->normal[i];
        instances.push_back(d);
    };
    for (const Item& it : solid) {
        DrawBatch* last = opaque.empty() ? nullptr : &opaque.back();
        if (!last || last->mesh != it.mesh || last->material != it.material || last->mirrored != it.state->mirrored ||
            last->receiveShadows != it.receive)
            opaque.push_back({it.mesh, it.material, it.state->mirrored, it.receive, (uint32_t)instances.size(), 0});
        push(it);
        opaque.back().count++;
    }
    // Batches near to far (each batch's first instance is its nearest), then large surfaces
    // (ground, terrain, a ground cut in tiles) last: what stands in front then hides their
    // pixels before they are shaded.
    std::vector<float> nearest(instances.size());
    {
        size_t k = 0;
        for (const Item& it : solid) nearest[k++] = it.distance;
    }
    std::stable_sort(opaque.begin(), opaque.end(),
                     [&](const DrawBatch& a, const DrawBatch& b) { return nearest[a.first] < nearest[b.first]; });
    std::stable_partition(opaque.begin(), opaque.end(), [&](const DrawBatch& b) {
        for (uint32_t i = b.first; i < b.first + b.count; ++i)
            if (glm::length(b.mesh->bounds().transformed(instances[i].model).extents()) < kLargeExtent) return true;
        return false;
    });
    // Far to near; neighbours in that order that share mesh and material (a bank of clouds)
    // go in one instanced draw, whose instances are drawn in the same order.
    for (const Item& it : blended) {
        DrawBatch* last = transparent.empty() ? nullptr : &transparent.back();
        if (!last || last->mesh != it.mesh || last->material != it.material || last->mirrored != it.state->mirrored ||
            last->receiveShadows != it.receive)
            transparent.push_back({it.mesh, it.material, it.state->mirrored, it.receive, (uint32_t)instances.size(), 0});
        push(it);
        transparent.back().count++;
    }
}

}  // namespace sky
