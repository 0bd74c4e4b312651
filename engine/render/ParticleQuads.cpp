/*
 * Moves each particle into world space, sorts them by distance from the eye, then expands each
 * into six vertices whose size and alpha follow its age.
 */
#include "engine/render/ParticleQuads.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"

namespace sky {

void buildParticleQuads(const ParticleSystem& ps, const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up,
                        std::vector<ParticleVertex>& out) {
    const auto& parts = ps.particles();
    if (parts.empty()) return;
    glm::mat4 toWorld = ps.simulationToWorld();
    struct Placed {
        glm::vec3 pos;
        float distance;
        size_t index;
    };
    std::vector<Placed> placed;
    placed.reserve(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        glm::vec3 w = glm::vec3(toWorld * glm::vec4(parts[i].position, 1.0f));
        // Squared distance sorts the same as true distance and needs no square root.
        placed.push_back({w, glm::dot(w - eye, w - eye), i});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.distance > b.distance; });
    out.reserve(out.size() + parts.size() * 6);
    for (const Placed& p : placed) {
        const Particle& q = parts[p.index];
        // Share of life used up: age 1 of lifetime 4 gives 0.25, and with endSizeFactor 3 the quad
        // is then 1.5 times its start size.
        float life = std::clamp(q.age / q.lifetime, 0.0f, 1.0f);
        float half = 0.5f * q.size * (1.0f + (ps.endSizeFactor - 1.0f) * life);
        glm::vec4 c(q.color.r, q.color.g, q.color.b, q.color.a * (ps.fadeOut ? 1.0f - life : 1.0f));
        glm::vec3 r = right * half, u = up * half;
        ParticleVertex v[4] = {{p.pos - r - u, {0, 0}, c}, {p.pos + r - u, {1, 0}, c},
                               {p.pos + r + u, {1, 1}, c}, {p.pos - r + u, {0, 1}, c}};
        // Both triangles share the diagonal from corner 0 to corner 2.
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(v[k]);
    }
}

}  // namespace sky
