/*
 * Turns a list of vertices and triangle indices into a Bullet shape. The setters store the data
 * and call shapeChanged(); the shape itself is made in buildShape(), which picks a convex hull, a
 * triangle mesh or, for unusable data, an empty shape. The scale is baked into the points, so
 * another scale needs another shape. Volume and extents come straight from the vertices and do not
 * depend on which shape was built.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace sky {

SKY_REGISTER(MeshCollider) {
    t.field("vertices", &MeshCollider::vertices_);
    t.field("triangles", &MeshCollider::triangles_);
    t.field("convex", &MeshCollider::convex_);
}

namespace {
// Bullet's triangle shape refers to its mesh; this one owns it.
class OwnedTriangleMeshShape : public btBvhTriangleMeshShape {
public:
    // The base is initialised before mesh_, so it reads the pointer while the argument still holds
    // the mesh; the move afterwards leaves the address unchanged.
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

private:
    std::unique_ptr<btTriangleMesh> mesh_;
};
}  // namespace

void MeshCollider::setMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    convex_ = convex;
    shapeChanged();
}

// buildShape() indexes vertices_ unchecked, so this must pass first. With 4 vertices, indices 0 to
// 3 are valid. The hull path ignores the indices and skips the test.
bool MeshCollider::usableTriangles() const {
    if (triangles_.empty() || triangles_.size() % 3 != 0) return false;
    for (int i : triangles_)
        if (i < 0 || i >= (int)vertices_.size()) return false;
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const glm::vec3& scale, bool forDynamicBody) const {
    if (vertices_.empty()) {
        Log::error("MeshCollider on " + gameObject().path() + " has no vertices; it collides with nothing");
        return std::make_unique<btEmptyShape>();
    }
    bool hull = convex_;
    if (!hull && forDynamicBody) {
        if (!warnedDynamic_)
            Log::warning("MeshCollider on " + gameObject().path() +
                         " is on a moving rigid body; its convex hull stands in for the triangles");
        warnedDynamic_ = true;
        hull = true;
    }
    if (hull) {
        auto shape = std::make_unique<btConvexHullShape>();
        // The false puts off the bounds update, so it runs once after the loop and not for each
        // point.
        for (const glm::vec3& v : vertices_) shape->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
        shape->recalcLocalAabb();
        shape->optimizeConvexHull();
        return shape;
    }
    if (!usableTriangles()) {
        Log::error("MeshCollider on " + gameObject().path() + ": " + std::to_string(triangles_.size()) +
                   " triangle indices do not make whole triangles over " + std::to_string(vertices_.size()) +
                   " vertices; it collides with nothing");
        return std::make_unique<btEmptyShape>();
    }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    auto at = [&](int i) { return btVector3(vertices_[i].x * scale.x, vertices_[i].y * scale.y, vertices_[i].z * scale.z); };
    for (size_t i = 0; i < triangles_.size(); i += 3) mesh->addTriangle(at(triangles_[i]), at(triangles_[i + 1]), at(triangles_[i + 2]));
    return std::make_unique<OwnedTriangleMeshShape>(std::move(mesh));
}

// Volume of the scaled bounding box, not of the mesh. Extents of 2, 1, 3 with scale (-1, 2, 1)
// give 2 * 2 * 3 = 12; abs keeps a mirrored scale from turning it negative, and a flat mesh gives
// 0.
float MeshCollider::volume(const glm::vec3& scale) const {
    glm::vec3 lo, hi;
    localExtents(lo, hi);
    glm::vec3 s = glm::abs((hi - lo) * scale);
    return s.x * s.y * s.z;
}

void MeshCollider::localExtents(glm::vec3& lo, glm::vec3& hi) const {
    if (vertices_.empty()) {
        lo = hi = glm::vec3(0.0f);
        return;
    }
    lo = hi = vertices_[0];
    for (const glm::vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
}

}  // namespace sky
