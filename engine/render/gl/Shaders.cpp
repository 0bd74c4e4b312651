/*
 * GLSL text for the renderer's passes: lit surfaces, shadow depth, the two forms of sky, particles
 * and the radial blur. Sources that open with "#version" compile as they stand; the lit pair and
 * the sky-dome pair hold tests such as FOG or SUN and need the version line and those macros put
 * before them. Both stages of a pair must get the same macros, since each #if around a vertex
 * output has its twin around the fragment input. The sky gradient is one piece of text joined into
 * the full-screen sky's fragment stage and the dome's vertex stage, so both draw the same colours.
 */
#include "engine/render/gl/Shaders.h"

#include <string>

namespace sky::gl::shaders {
namespace {
// The sky gradient, shared by the sky pass and by reflections of the sky. The same
// formula runs on the CPU in SkyModel (ambient light, tests).
const char* const kSkyFunctions = R"(
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec3 uSkySun;
uniform vec3 uToSun;
uniform float uSkyExponent;
uniform vec3 uSunCos;  // cos(size), cos(1.5 size), where the sun's light starts to count
// Written with real branches and no pow where a few multiplications do: the software
// renderer runs this for every sky pixel.
vec3 skyGradient(vec3 d, bool withSun) {
    vec3 c;
    if (d.y >= 0.0) c = mix(uSkyHorizon, uSkyTop, pow(d.y, uSkyExponent));
    else c = mix(uSkyHorizon, uSkyBottom, pow(-d.y, 0.35));
    if (withSun) {
        float s = dot(d, uToSun);
        if (s > uSunCos.z) {
            float disc = smoothstep(uSunCos.y, uSunCos.x, s);
            float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
            float halo = s16 * s16 * s16 * 0.35;  // s^48
            c += uSkySun * (disc + halo) * clamp((d.y + 0.05) * 20.0, 0.0, 1.0);
        }
    }
    return c;
}
)";
}  // namespace

// The lit programs come in variants: each feature a material or the quality level turns
// off is left out of the code (#define ... 0), so the software renderer runs only what a
// pixel needs. The prefix with the #defines goes before the body (LitPrograms).
const std::string kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec3 iN0;
layout(location = 9) in vec3 iN1;
layout(location = 10) in vec3 iN2;
uniform mat4 uViewProj;
uniform vec4 uMainTexST;
uniform vec4 uColor;
uniform int uUvMode;         // 0 the mesh's, 1 metres along the piece, 2 metres on each box face, 3 a facade
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
uniform float uShadowBias;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
// Few outputs on purpose: the software renderer pays for each one on every pixel (a flat
// one, the same over the triangle, costs next to nothing).
#if FLAT_NORMAL
flat
#endif
out vec3 vNormal;
#if VERTEX_COLOR
#if FLAT_COLOR
flat
#endif
out vec4 vColor;
#endif
#if NEEDS_VIEW
out vec3 vWorld;
#endif
#if TEXTURE || WATER
out vec2 vUv;
#endif
#if SHADOW
out vec3 vShadow;
#endif
#if FOG
out float vFogDepth;  // the depth along the view, for the fog and the near fade
#endif
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vNormal = mat3(iN0, iN1, iN2) * aNormal;
#if VERTEX_COLOR
    vColor = aColor * uColor;
#endif
#if NEEDS_VIEW
    vWorld = w.xyz;
#endif
#if TEXTURE || WATER
    // The mapping is chosen per material by a uniform: it costs only per vertex.
    vec2 uv = aUv;
    if (uUvMode == 1) {
        // Metres along the piece: a texture repeats at the same length on a short piece and a long one.
        uv.y *= length(iModel[2].xyz);
    } else if (uUvMode >= 2) {
        // Metres on every face of a box: pillars and plates of any size keep their texel size;
        // a facade (3) puts the texture's corner, plain wall, on roof and floor.
        vec3 p = aPos * vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
        vec3 a = abs(aNormal);
        uv = a.y > 0.5 ? (uUvMode == 3 ? vec2(0.001) : p.xz) : (a.x > 0.5 ? p.zy : p.xy);
    }
#if WATER
    vUv = uv;
#else
    vUv = (uUvMode == 3 && abs(aNormal.y) > 0.5) ? uv : uv * uMainTexST.xy + uMainTexST.zw;
#endif
#endif
#if SHADOW
    // The shadow map's coordinates are linear in the surface: worked out per vertex.
    vec3 n = normalize(vNormal);
    vec4 s = uShadowMatrix * vec4(w.xyz + n * uNormalOffset, 1.0);
    vShadow = vec3(s.xy, s.z - uShadowBias);
#endif
#if FOG
    vFogDepth = dot(w.xyz - uCameraPos, uCameraForward);
#endif
    gl_Position = uViewProj * w;
}
)";

// SPECULAR, REFLECT and RIM use v, nv or f0, which exist only under NEEDS_VIEW, so a lit variant
// with one of them needs that too; CLEARCOAT counts only inside SPECULAR. FOG picks the formula: 1
// linear, 2 exponential, 3 exponential squared; it also carries the depth for the near fade, which
// is gone when FOG is 0. With uNearFade 0.5, alpha is 0 at depth 0.3, half at 1.3 and full from
// 2.3; with 0, step() gives 1 and nothing fades. A shadow strength of 0.6 leaves 0.4 of the light
// where the map is fully blocked.
const std::string kLitFragment = R"(
#if FLAT_NORMAL
flat
#endif
in vec3 vNormal;
#if VERTEX_COLOR
#if FLAT_COLOR
flat
#endif
in vec4 vColor;
#else
uniform vec4 uColor;
#endif
#if NEEDS_VIEW
in vec3 vWorld;
#endif
#if TEXTURE || WATER
in vec2 vUv;
#endif
#if SHADOW
in vec3 vShadow;
#endif
#if FOG
in float vFogDepth;
#endif
uniform sampler2D uMainTex;
uniform float uNearFade;     // 1 / the distance over which a see-through surface fades near the camera; 0 none
uniform float uDiffuse;      // 1 - 0.9 metallic
uniform float uMetallic;
uniform float uHighlightPower;    // Blinn-Phong power, in exp2's units
uniform float uHighlightScale;
uniform float uReflect;      // gloss times the scene's reflection intensity
uniform vec3 uEmission;
uniform vec3 uCameraPos;
uniform vec3 uToLight;
uniform vec3 uLightColor;    // colour times intensity; black without a light
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform samplerCube uReflectCube;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec3 uRimColor;      // the sky's rim light on paint, so a car stands out against it
uniform vec3 uFogColor;
uniform vec3 uFogParams;     // density, start, end
uniform vec4 uWaveOffset;
uniform float uWaveScale;
uniform vec4 uWaveST;
out vec4 fragColor;

#if SHADOW
float shadowFactor() {
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One bilinear compare: a 2x2-texel soft edge. Four more taps at edges cost an eighth
    // of a high-quality frame on the software rasteriser for an edge no one could tell apart.
    float s = texture(uShadowMap, p);
    return 1.0 - uShadowStrength + uShadowStrength * s;
}
#endif

vec3 applyFog(vec3 c) {
#if FOG == 1
    return mix(uFogColor, c, clamp((uFogParams.z - vFogDepth) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0));
#elif FOG == 2
    return mix(uFogColor, c, exp(-uFogParams.x * vFogDepth));
#elif FOG == 3
    float d = uFogParams.x * vFogDepth;
    return mix(uFogColor, c, exp(-d * d));
#else
    return c;
#endif
}

void main() {
#if VERTEX_COLOR
    vec4 albedo = vColor;  // the material's colour times the vertex's
#else
    vec4 albedo = uColor;
#endif
#if FOG
    // A glow or a cloud the camera flies through fades as it comes near, so the near plane
    // never cuts it into a slab across the screen (a few operations, not worth a variant).
    albedo.a *= clamp((vFogDepth - 0.3) * uNearFade + step(uNearFade, 0.0), 0.0, 1.0);
#endif
#if WATER
    vec2 base = vUv * uWaveScale;
    albedo *= (texture(uMainTex, (base + uWaveOffset.xy) * uWaveST.xy + uWaveST.zw) +
               texture(uMainTex, (base + uWaveOffset.zw) * uWaveST.xy + uWaveST.zw)) * 0.5;
#elif TEXTURE
    albedo *= texture(uMainTex, vUv);
#endif
#if UNLIT
    fragColor = vec4(applyFog(albedo.rgb), albedo.a);
#else
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, uToLight), 0.0);
    float lit = 1.0;
#if SHADOW
    if (ndl > 0.0) lit = shadowFactor();
#endif
    vec3 ambient = mix(uAmbientEquator, n.y >= 0.0 ? uAmbientSky : uAmbientGround, abs(n.y));
    vec3 color = albedo.rgb * uDiffuse * (ambient + uLightColor * (ndl * lit));
#if NEEDS_VIEW
    vec3 v = normalize(uCameraPos - vWorld);
    float nv = max(dot(n, v), 0.0);
    vec3 f0 = mix(vec3(0.04), albedo.rgb, uMetallic);
#endif
#if SPECULAR
    if (ndl > 0.0) {
        float nh = max(dot(n, normalize(uToLight + v)), 0.0);
        // exp2(p (x - 1)) is x^p near x = 1, where a highlight lives, for a fraction of pow's cost.
        float highlight = exp2(uHighlightPower * (nh - 1.0)) * uHighlightScale;
#if CLEARCOAT
        // The lacquer over the paint: a sharp white glint on top of the paint's own sheen.
        color += uLightColor * (lit * exp2(700.0 * (nh - 1.0)) * 2.0);
#endif
        color += f0 * uLightColor * (highlight * lit);
    }
#endif
#if REFLECT
    {
        vec3 r = reflect(-v, n);
        vec3 env;
#if REFLECT == 2
        env = texture(uReflectCube, r).rgb;
#else
        env = r.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, r.y) : mix(uSkyHorizon, uSkyBottom, min(-r.y * 3.0, 1.0));
#endif
        float f = 1.0 - nv, f2 = f * f;
        color += env * (f0 + (vec3(1.0) - f0) * (f2 * f2 * f)) * uReflect;
    }
#endif
#if RIM
    {
        float f = 1.0 - nv;
        color += uRimColor * (f * f * f);
    }
#endif
    color += uEmission;
    fragColor = vec4(applyFog(color), albedo.a);
#endif
}
)";

// Takes the position and the instance matrix from the same locations as the lit vertex stage (the
// matrix fills 4 to 7), so one mesh and instance layout can serve both passes; moving a location
// here means moving it there. ShadowMap sets uViewProj to the light's matrix, not the camera's.
// The brackets make it two matrix-times-vector products instead of a full matrix product per
// vertex.
const std::string kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 iModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (iModel * vec4(aPos, 1.0)); }
)";

// Nothing to write: the shadow framebuffer has a depth texture and no colour buffer, and the
// rasteriser stores the depth by itself. That stored depth includes the polygon offset set in
// ShadowMap::render; writing gl_FragDepth here would replace it and lose the offset.
const std::string kDepthFragment = R"(#version 330 core
void main() {}
)";

// One triangle over the whole target; depth at the far plane.
const std::string kFullscreenVertex = R"(#version 330 core
out vec2 vNdc;
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky: one triangle over the target at the far plane; the view ray of each corner is
// worked out once per vertex (it varies linearly across the screen).
const std::string kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The version line has to come first, so it is joined on ahead of the shared functions. The ray
// arrives unnormalised, because its length must vary linearly over the triangle, and is normalised
// per pixel. uCubeSky 1 shows the tinted cube map; other values show the gradient with the sun.
// The sun's last factor hides it under the horizon: it is 1 from d.y = 0 up, 0.5 at -0.025 and 0
// from -0.05 down.
const std::string kSkyFragment = std::string("#version 330 core\n") + kSkyFunctions + R"(
in vec3 vDir;
uniform int uCubeSky;
uniform samplerCube uSkyCube;
uniform vec4 uSkyTint;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDir);
    vec3 c = uCubeSky == 1 ? texture(uSkyCube, d).rgb * uSkyTint.rgb : skyGradient(d, true);
    fragColor = vec4(c, 1.0);
}
)";

// The gradient sky of perspective cameras: a dome of directions around the camera with
// the gradient worked out per vertex, so a sky pixel costs almost nothing. With SUN 1 the
// pixels near the sun do the sun's sums; SUN 0, for a view the sun's glow cannot reach,
// leaves out the direction too (each input costs the software renderer on every pixel).
const std::string kSkyDomeVertex = std::string(kSkyFunctions) + R"(
layout(location = 0) in vec3 aDir;
uniform mat4 uViewRotProj;  // projection times the camera's rotation only
out vec3 vColor;
#if SUN
out vec3 vDir;
#endif
void main() {
    vColor = skyGradient(aDir, false);
#if SUN
    vDir = aDir;
#endif
    gl_Position = (uViewRotProj * vec4(aDir, 1.0)).xyww;  // at the far plane
}
)";

// The sun's sums are the same as in skyGradient, which the dome's vertex stage calls without the
// sun; change both together, or the sun will look different between the two skies. The direction
// is normalised again because a blend of unit vectors across a triangle is shorter than 1, which
// would dim the disc between vertices. The test against uSunCos.z also matters for the halo: s^48
// is an even power, so it is 1 at s = -1, straight away from the sun, as well as at s = 1.
const std::string kSkyDomeFragment = R"(
in vec3 vColor;
#if SUN
in vec3 vDir;
uniform vec3 uSkySun;
uniform vec3 uToSun;
uniform vec3 uSunCos;
#endif
out vec4 fragColor;
void main() {
    vec3 c = vColor;
#if SUN
    vec3 d = normalize(vDir);
    float s = dot(d, uToSun);
    if (s > uSunCos.z) {
        float disc = smoothstep(uSunCos.y, uSunCos.x, s);
        float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
        c += uSkySun * (disc + s16 * s16 * s16 * 0.35) * clamp((d.y + 0.05) * 20.0, 0.0, 1.0);
    }
#endif
    fragColor = vec4(c, 1.0);
}
)";

// Corners arrive already in world space, so there is no model matrix and no instance data here.
// The world position goes on unchanged because the fragment stage measures its fog distance from
// it.
const std::string kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Fog is chosen at run time here, with the same numbers as the lit FOG macro, but it uses the
// straight distance to the camera, not the depth along the view. With start 50 and end 250, a
// particle at 100 keeps 150 / 200 = 0.75 of its colour; the 1e-4 guards the division when start
// and end are equal. Additive particles fade towards black instead of the fog colour: blending
// adds them to a picture that is already fogged, so the fog colour would be added again as light.
// Alpha is left as it was.
const std::string kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    vec4 c = texture(uMainTex, vUv) * vColor * uColor;
    if (uFogMode != 0) {
        float d = length(uCameraPos - vWorld);
        float f = uFogMode == 1 ? clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0)
                : uFogMode == 2 ? exp(-uFogParams.x * d) : exp(-(uFogParams.x * d) * (uFogParams.x * d));
        c.rgb = uAdditive == 1 ? c.rgb * f : mix(uFogColor, c.rgb, f);
    }
    fragColor = c;
}
)";

// Averages uSamples reads spaced evenly from the pixel towards uCenter. With the centre at 0.5, a
// pixel at 0.9, intensity 0.1 and 5 samples, the reads fall at 0.90, 0.89, 0.88, 0.87 and 0.86.
// The streak grows with the distance from the centre, and the centre itself stays sharp. With one
// sample the max() avoids 0 / 0 and the pixel is copied; uSamples must be at least 1, as the sum
// is divided by it. uSource must not be attached to the framebuffer being drawn to.
const std::string kRadialBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uCenter;
uniform float uIntensity;
uniform int uSamples;
out vec4 fragColor;
void main() {
    vec2 toCenter = (uCenter - vUv) * uIntensity;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < uSamples; ++i) sum += texture(uSource, vUv + toCenter * (float(i) / float(max(uSamples - 1, 1))));
    fragColor = sum / float(uSamples);
}
)";

}  // namespace sky::gl::shaders
