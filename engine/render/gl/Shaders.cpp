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

const std::string kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec3 iN0;
layout(location = 9) in vec3 iN1;
layout(location = 10) in vec3 iN2;
uniform mat4 uViewProj;
// Few outputs on purpose: the software renderer pays for each one on every triangle.
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(iN0, iN1, iN2) * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

const std::string kLitFragment = std::string("#version 330 core\n") + kSkyFunctions + R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uMainTexST;
uniform int uHasTexture;
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
uniform vec4 uColor;
uniform int uUnlit;
uniform float uGloss;
uniform float uMetallic;
uniform vec3 uEmission;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;     // the way the light travels
uniform vec3 uLightColor;   // colour times intensity; black without a light
uniform sampler2DShadow uShadowMap;
uniform int uShadowMode;    // 0 none, 1 hard, 2 soft
uniform float uShadowStrength;
uniform float uShadowBias;
uniform vec2 uShadowTexel;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uReflectMode;   // 0 none, 1 the sky gradient, 2 the cube map
uniform samplerCube uReflectCube;
uniform float uReflectIntensity;
uniform int uFogMode;       // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;    // density, start, end
uniform int uWater;
uniform vec4 uWaveOffset;
uniform float uWaveScale;
uniform vec4 uWaveST;
out vec4 fragColor;

float shadowFactor(vec3 n) {
    if (uShadowMode == 0) return 1.0;
    vec4 s4 = uShadowMatrix * vec4(vWorld + n * uNormalOffset, 1.0);
    vec3 p = s4.xyz / s4.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    p.z -= uShadowBias;
    float centre = texture(uShadowMap, p);
    // One bilinear compare is hard shadows; for soft ones it also tells fully lit or fully
    // shadowed pixels apart from edges, and only edges pay for the wider filter.
    if (uShadowMode == 1 || centre == 0.0 || centre == 1.0) return centre;
    // Four bilinear compares around the point: a soft 4x4-texel edge for a third of
    // the cost of nine single taps.
    vec2 o = uShadowTexel * 0.75;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z));
    return s * 0.25;
}

vec3 applyFog(vec3 c) {
    if (uFogMode == 0) return c;
    float d = length(uCameraPos - vWorld);
    float f;
    if (uFogMode == 1) f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.x * d);
    else f = exp(-(uFogParams.x * d) * (uFogParams.x * d));
    return mix(uFogColor, c, f);
}

void main() {
    // Plain ifs, not ?: — the software renderer skips an untaken branch but always
    // evaluates both sides of a select.
    vec4 tex = vec4(1.0);
    if (uWater == 1) {
        vec2 base = vUv * uWaveScale;
        vec2 a = (base + uWaveOffset.xy) * uWaveST.xy + uWaveST.zw;
        vec2 b = (base + uWaveOffset.zw) * uWaveST.xy + uWaveST.zw;
        tex = (texture(uMainTex, a) + texture(uMainTex, b)) * 0.5;
    } else if (uHasTexture == 1) {
        tex = texture(uMainTex, vUv * uMainTexST.xy + uMainTexST.zw);
    }
    vec4 albedo = tex * uColor * vColor;
    if (uUnlit == 1) {
        fragColor = vec4(applyFog(albedo.rgb), albedo.a);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 l = -uLightDir;
    float ndl = max(dot(n, l), 0.0);
    float lit = 1.0;
    if (ndl > 0.0 && uShadowMode != 0) lit = mix(1.0, shadowFactor(n), uShadowStrength);
    vec3 ambient = mix(uAmbientEquator, n.y >= 0.0 ? uAmbientSky : uAmbientGround, abs(n.y));
    vec3 diffuse = albedo.rgb * (1.0 - uMetallic * 0.9);
    vec3 f0 = mix(vec3(0.04), albedo.rgb, uMetallic);
    vec3 color = diffuse * (ambient + uLightColor * (ndl * lit));
    if (ndl > 0.0 && uGloss > 0.0) {
        vec3 h = normalize(l + v);
        float power = exp2(uGloss * 10.0 + 1.0);
        float specular = pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.0 * uGloss;
        color += f0 * uLightColor * (specular * lit);
    }
    if (uReflectMode != 0) {
        vec3 r = reflect(-v, n);
        vec3 env;
        if (uReflectMode == 1) env = skyGradient(r, false);
        else env = texture(uReflectCube, r).rgb;
        float f = 1.0 - max(dot(n, v), 0.0), f2 = f * f;
        float fresnel = f2 * f2 * f;
        vec3 k = f0 + (vec3(1.0) - f0) * fresnel;
        color += env * k * (uGloss * uReflectIntensity);
    }
    color += uEmission;
    fragColor = vec4(applyFog(color), albedo.a);
}
)";

const std::string kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 iModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (iModel * vec4(aPos, 1.0)); }
)";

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
// the gradient worked out per vertex, so a sky pixel costs almost nothing; only pixels
// near the sun do the sun's sums.
const std::string kSkyDomeVertex = std::string("#version 330 core\n") + kSkyFunctions + R"(
layout(location = 0) in vec3 aDir;
uniform mat4 uViewRotProj;  // projection times the camera's rotation only
out vec3 vColor;
out vec3 vDir;
void main() {
    vColor = skyGradient(aDir, false);
    vDir = aDir;
    gl_Position = (uViewRotProj * vec4(aDir, 1.0)).xyww;  // at the far plane
}
)";

const std::string kSkyDomeFragment = R"(#version 330 core
in vec3 vColor;
in vec3 vDir;
uniform vec3 uSkySun;
uniform vec3 uToSun;
uniform vec3 uSunCos;
uniform int uSunInView;
out vec4 fragColor;
void main() {
    vec3 c = vColor;
    if (uSunInView == 0) {
        fragColor = vec4(c, 1.0);
        return;
    }
    vec3 d = normalize(vDir);
    float s = dot(d, uToSun);
    if (s > uSunCos.z) {
        float disc = smoothstep(uSunCos.y, uSunCos.x, s);
        float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
        c += uSkySun * (disc + s16 * s16 * s16 * 0.35) * clamp((d.y + 0.05) * 20.0, 0.0, 1.0);
    }
    fragColor = vec4(c, 1.0);
}
)";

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

const std::string kCopyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main() { fragColor = texture(uSource, vUv); }
)";

}  // namespace sky::gl::shaders
