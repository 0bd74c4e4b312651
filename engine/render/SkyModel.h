#pragma once
// The gradient sky as numbers: the colours a sky material gives, the colour seen in a
// direction (the same formula the sky shader runs), and the ambient light the scene gets
// from RenderSettings (the sky's colours, a flat colour, or a cube map's averages).
#include <glm/glm.hpp>

namespace sky {

class Material;

struct SkyColors {
    glm::vec3 top{0.25f, 0.45f, 0.85f};
    glm::vec3 horizon{0.75f, 0.85f, 0.95f};
    glm::vec3 bottom{0.35f, 0.35f, 0.38f};
    glm::vec3 sun{1.0f, 0.95f, 0.85f};  // colour times intensity
    float exponent = 0.5f;
    float sunSize = 0.04f;  // angular radius, radians
};

struct AmbientColors {
    glm::vec3 sky{0.0f}, equator{0.0f}, ground{0.0f};
};

class SkyModel {
public:
    // A gradient sky material's colours (defaults for anything else).
    static SkyColors colorsOf(const Material* skyMaterial);
    // The rim light on car paint under this sky: the material's "_RimColor" (rgb times a),
    // else worked out from the horizon, brighter the darker the horizon.
    static glm::vec3 rimColor(const Material* skyMaterial);
    // cos(size), cos(1.5 size), and the cosine beyond which the sun adds nothing visible.
    static glm::vec3 sunCosines(const SkyColors& sky);
    static glm::vec3 evaluate(const SkyColors& sky, const glm::vec3& direction, const glm::vec3& toSun, bool withSun = true);
    // From the current RenderSettings.
    static AmbientColors ambient();
    // The direction toward the sun: against the main light, or high in the south without one.
    static glm::vec3 toSun();
};

}  // namespace sky
