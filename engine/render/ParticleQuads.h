#pragma once
// Turns a particle system's live particles into camera-facing quads in world space: two
// triangles each, far particles first so alpha blending layers correctly.
#include <glm/glm.hpp>
#include <vector>

namespace sky {

class ParticleSystem;

struct ParticleVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Appends 6 vertices per particle; camRight and camUp are the camera's world axes.
void buildParticleQuads(const ParticleSystem& system, const glm::vec3& eye, const glm::vec3& camRight,
                        const glm::vec3& camUp, std::vector<ParticleVertex>& out);

}  // namespace sky
