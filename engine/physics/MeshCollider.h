#pragma once
// A collider from a triangle mesh: static level geometry as triangles, or (convex) the
// hull of its vertices. A dynamic rigid body cannot carry a triangle mesh, so there the
// hull is used and the load says so once.
#include <vector>

#include "engine/physics/Collider.h"

namespace sky {

class MeshCollider : public Collider {
    SKY_TYPE(MeshCollider, Collider)
public:
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }  // three vertex indices each
    void setMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);
    bool convex() const { return convex_; }
    void setConvex(bool convex);

    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale, bool forDynamicBody) const override;
    float volume(const glm::vec3& scale) const override;
    void localExtents(glm::vec3& min, glm::vec3& max) const override;

private:
    bool usableTriangles() const;
    std::vector<glm::vec3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
    mutable bool warnedDynamic_ = false;
};

}  // namespace sky
