/*
 * Computes the colours of a gradient sky on the CPU and the light that the current sky gives to
 * the scene. colorsOf() turns a material into SkyColors, on which the rim, the ambient light and
 * evaluate() build. Nothing is cached here, so a change to the settings or the material shows at
 * the next call.
 */
#include "engine/render/SkyModel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace sky {
namespace {
glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
}

SkyColors SkyModel::colorsOf(const Material* m) {
    SkyColors s;
    // No material, or another kind of sky, gives the default SkyColors, so callers needn't test
    // for it.
    if (!m || m->shaderKind() != ShaderKind::SkyboxGradient) return s;
    s.top = rgb(m->getColor("_TopColor"));
    s.horizon = rgb(m->getColor("_HorizonColor"));
    s.bottom = rgb(m->getColor("_BottomColor"));
    s.sun = rgb(m->getColor("_SunColor")) * m->getFloat("_SunIntensity");
    // An exponent of 0 would paint the whole upper half in the top colour, and a negative one
    // would divide by zero at the horizon.
    s.exponent = std::max(m->getFloat("_Exponent"), 0.01f);
    s.sunSize = std::max(m->getFloat("_SunSize"), 0.0f);
    return s;
}

glm::vec3 SkyModel::rimColor(const Material* m) {
    if (m && m->hasProperty("_RimColor")) {
        glm::vec4 c = m->getVector("_RimColor");
        // Alpha acts as the strength of the rim.
        return glm::vec3(c) * c.a;
    }
    // Against a dark horizon a bright, sky-tinted rim; against a bright one a faint one.
    SkyColors s = colorsOf(m);
    float luminance = glm::dot(s.horizon, glm::vec3(0.2126f, 0.7152f, 0.0722f));
    // A black horizon gives 0.6, capped at 0.5; luminance 0.5 gives 0.35; a white one gives 0.1,
    // raised to 0.12.
    return glm::mix(glm::vec3(1.0f), s.horizon, 0.35f) * std::clamp(0.6f - 0.5f * luminance, 0.12f, 0.5f);
}

// Returns the cosines of the disc's edge, of the end of its soft border, and of the limit beyond
// which no sun is added. A large sun lowers that limit so its border isn't cut off: size 0.4 gives
// cos(0.6), about 0.825, instead of 0.88.
glm::vec3 SkyModel::sunCosines(const SkyColors& s) {
    float outer = std::cos(s.sunSize * 1.5f);
    // The halo (cos^48) is under 1/400 of the sun's colour below 0.88.
    return {std::cos(s.sunSize), outer, std::min(outer, 0.88f)};
}

// dir may have any length but zero, while toSun must already be a unit vector. At d.y = 0 both
// branches give the horizon colour, so the halves meet without a seam.
glm::vec3 SkyModel::evaluate(const SkyColors& s, const glm::vec3& dir, const glm::vec3& toSun, bool withSun) {
    glm::vec3 d = glm::normalize(dir);
    glm::vec3 c = d.y >= 0 ? glm::mix(s.horizon, s.top, std::pow(d.y, s.exponent))
                           : glm::mix(s.horizon, s.bottom, std::pow(-d.y, 0.35f));
    glm::vec3 cosines = sunCosines(s);
    float cosAngle = glm::dot(d, toSun);
    if (withSun && cosAngle > cosines.z) {
        float disc = glm::smoothstep(cosines.y, cosines.x, cosAngle);
        float halo = std::pow(cosAngle, 48.0f) * 0.35f;
        // The last factor fades the sun out just below the horizon: 1 at d.y = 0, 0.5 at -0.025
        // and 0 from -0.05 down.
        c += s.sun * (disc + halo) * glm::clamp((d.y + 0.05f) * 20.0f, 0.0f, 1.0f);
    }
    return c;
}

glm::vec3 SkyModel::toSun() {
    // The light's forward is the way it shines, so the sun lies the opposite way. Without a main
    // light a fixed high direction is used.
    if (Light* l = Light::main()) return -glm::normalize(l->transform().forward());
    return glm::normalize(glm::vec3(0.3f, 0.8f, 0.5f));
}

AmbientColors SkyModel::ambient() {
    AmbientColors a;
    float k = RenderSettings::ambientIntensity();
    if (RenderSettings::ambientMode() == AmbientMode::Flat) {
        glm::vec3 c = rgb(RenderSettings::ambientLight()) * k;
        a.sky = a.equator = a.ground = c;
        return a;
    }
    auto sky = RenderSettings::skybox();
    // A cube map sky without a texture fails this test and gets the flat colour in the next one,
    // as does having no sky.
    if (sky && sky->shaderKind() == ShaderKind::SkyboxCubemap && sky->getCubeMap("_Tex")) {
        auto cube = sky->getCubeMap("_Tex");
        glm::vec3 tint = rgb(sky->getColor("_Tint"));
        a.sky = cube->averageUp() * tint * k;
        a.equator = cube->averageSide() * tint * k;
        a.ground = cube->averageDown() * tint * k;
        return a;
    }
    if (!sky || sky->shaderKind() != ShaderKind::SkyboxGradient) {
        glm::vec3 c = rgb(RenderSettings::ambientLight()) * k;
        a.sky = a.equator = a.ground = c;
        return a;
    }
    // Light from a gradient sky: the zenith side is the sky's upper half, the ground side
    // its lower half. Scaled down so direct sunlight stays the brightest light.
    SkyColors s = colorsOf(sky.get());
    // With intensity 1, a horizon of 0.5 and a top of 1.0 mix to 0.8, which the scale brings down
    // to 0.44.
    a.sky = glm::mix(s.horizon, s.top, 0.6f) * 0.55f * k;
    a.equator = s.horizon * 0.45f * k;
    a.ground = glm::mix(s.horizon, s.bottom, 0.6f) * 0.35f * k;
    return a;
}

}  // namespace sky
