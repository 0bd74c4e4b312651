/*
 * Draws one camera's view: clear, shadow map, opaque batches, sky, see-through batches, particles,
 * then an optional blur over the result. drawScene() builds the visible list, uploads its instance
 * data once and walks it in batches. prepareFrame() gathers the values the lit programs share into
 * frame_, and setMaterial() sends them to a program when it is first used for that camera. The
 * remembered program and material save repeated state changes, so code that switches programs
 * elsewhere has to reset program_ before more lit batches are drawn.
 */
#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RadialBlur.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyModel.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlMeshes.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextures.h"
#include "engine/render/gl/LitPrograms.h"
#include "engine/render/gl/PostEffects.h"
#include "engine/render/gl/Shaders.h"
#include "engine/render/gl/ShadowMap.h"

namespace sky::gl {
namespace {
glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
glm::vec3 rgb(const glm::vec4& c) { return {c.r, c.g, c.b}; }

// Texture scale and offset as the shader wants them; pictures stored top row first get
// their v turned over so uv (0, 0) is the bottom-left of the picture.
glm::vec4 textureST(const Texture* tex, glm::vec2 scale, glm::vec2 offset) {
    // The turned v is 1 - (v * scale + offset). With scale 2 and offset 0.25 that is 0.75 - 2v,
    // hence the negated scale and the offset taken from 1.
    if (tex && tex->topRowFirst()) return {scale.x, -scale.y, offset.x, 1.0f - offset.y};
    return {scale.x, scale.y, offset.x, offset.y};
}

void setSkyUniforms(Program& p, const Material* skyMat) {
    SkyColors s = SkyModel::colorsOf(skyMat);
    p.set("uSkyTop", s.top);
    p.set("uSkyHorizon", s.horizon);
    // With fog on, the sky under the horizon is the haze far things fade into: it goes down
    // into the fog's colour, so scenery and pillars far below end without an edge.
    p.set("uSkyBottom", RenderSettings::fog() ? rgb(RenderSettings::fogColor()) : s.bottom);
    p.set("uSkySun", s.sun);
    p.set("uToSun", SkyModel::toSun());
    p.set("uSkyExponent", s.exponent);
    glm::vec3 sunCos = SkyModel::sunCosines(s);
    p.set("uSunCos", sunCos);
}

void clearTarget(const Camera& cam) {
    // glClear obeys the write masks, so a depth mask left off by an earlier pass would keep the
    // old depth. It obeys the scissor too, which is how the clear stays inside this camera's part
    // of the target.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Color clear = cam.effectiveClearColor();
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            // A skybox picture starts opaque whatever the clear colour's alpha; a solid colour
            // keeps its own alpha, which matters when the target is used as a texture later.
            glClearColor(clear.r, clear.g, clear.b, cam.clearFlags == CameraClearFlags::Skybox ? 1.0f : clear.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
}

// The sun is a compile-time choice, giving two programs; drawSky() takes the one with the sun only
// when its glow can reach the view.
std::unique_ptr<Program> skyDomeProgram(bool sun) {
    const std::string prefix = std::string("#version 330 core\n#define SUN ") + (sun ? "1" : "0") + "\n";
    return std::make_unique<Program>(sun ? "sky dome with sun" : "sky dome", prefix + shaders::kSkyDomeVertex,
                                     prefix + shaders::kSkyDomeFragment);
}

void setFogUniforms(Program& p) {
    int mode = 0;
    // One is added so that 0 is left to mean no fog. prepareFrame() works out the same number to
    // choose the shader variant, so the two have to change together.
    if (RenderSettings::fog()) mode = 1 + (int)RenderSettings::fogMode();
    p.set("uFogMode", mode);
    p.set("uFogColor", rgb(RenderSettings::fogColor()));
    p.set("uFogParams", glm::vec3(RenderSettings::fogDensity(), RenderSettings::fogStartDistance(),
                                  RenderSettings::fogEndDistance()));
}
}  // namespace

SceneRenderer::SceneRenderer()
    : lit_(std::make_unique<LitPrograms>()),
      sky_(std::make_unique<Program>("sky", shaders::kSkyVertex, shaders::kSkyFragment)),
      skyDome_(skyDomeProgram(false)),
      skyDomeSun_(skyDomeProgram(true)),
      particle_(std::make_unique<Program>("particles", shaders::kParticleVertex, shaders::kParticleFragment)),
      shadow_(std::make_unique<ShadowMap>()),
      post_(std::make_unique<PostEffects>()) {
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &shadowInstanceBuffer_);
    glGenBuffers(1, &particleBuffer_);
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    const GLsizei stride = sizeof(ParticleVertex);
    glEnableVertexAttribArray(0);
    // Each attribute pointer records the buffer bound at this moment, so the bind above has to
    // come first. Later refills keep the same buffer name, and this setup stays valid.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ParticleVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ParticleVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ParticleVertex, color));
    glBindVertexArray(0);
    buildDome();
    // Samplers of different kinds must never share a unit: fix them once.
    sky_->use();
    sky_->set("uSkyCube", 2);
    particle_->use();
    particle_->set("uMainTex", 0);
}

// Members such as the post effects delete their own GL objects after this body has run, so the
// context must stay current until the whole object is gone.
SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &shadowInstanceBuffer_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(2, domeBuffers_);
    glDeleteVertexArrays(1, &domeVao_);
}

void SceneRenderer::buildDome() {
    // Rings crowd toward the horizon, where the gradient changes fastest. The gradient
    // changes with height only (the sun is worked out per pixel), so few segments around
    // do: each dome triangle costs the driver's thread as much as a mesh's.
    const int segments = 16, rings = 10;
    std::vector<glm::vec3>& dirs = domeDirs_;
    std::vector<uint32_t>& idx = domeIndices_;
    for (int r = 0; r <= 2 * rings; ++r) {
        float t = (float)(r - rings) / rings;  // -1 bottom .. 1 top
        // Squaring t while keeping its sign does the crowding: with 10 rings a side, t = 0.1 lies
        // at 0.9 degrees, t = 0.5 at 22.5 and t = 1 at 90.
        float elevation = glm::half_pi<float>() * t * std::abs(t);
        // The last column repeats the first one's directions, so a row holds 17 vertices for 16
        // segments and the index sums need no wrap-around.
        for (int sgm = 0; sgm <= segments; ++sgm) {
            float a = glm::two_pi<float>() * (float)sgm / segments;
            dirs.emplace_back(std::cos(elevation) * std::sin(a), std::sin(elevation), std::cos(elevation) * std::cos(a));
        }
    }
    for (int r = 0; r < 2 * rings; ++r)
        for (int sgm = 0; sgm < segments; ++sgm) {
            // Two triangles a cell: for r = 1, sgm = 0 the corners are 17, 18, 34 and 35. At the
            // poles one of the two shrinks to almost nothing, which does no harm.
            uint32_t a = r * (segments + 1) + sgm, b = a + 1, c = a + segments + 1, d = c + 1;
            idx.insert(idx.end(), {a, b, c, b, d, c});
        }
    glGenVertexArrays(1, &domeVao_);
    glGenBuffers(2, domeBuffers_);
    glBindVertexArray(domeVao_);
    glBindBuffer(GL_ARRAY_BUFFER, domeBuffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(dirs.size() * sizeof(glm::vec3)), dirs.data(), GL_STATIC_DRAW);
    // The vertex array remembers this element buffer, so drawSky() can refill it after binding
    // domeVao_ alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeBuffers_[1]);  // filled each frame with what is in view
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glBindVertexArray(0);
}

// The callback may be empty, and it runs only when a shadow map was really drawn, so a caller
// cannot count on it being called.
void SceneRenderer::renderCamera(Camera& cam, const FrameTarget& target, const std::function<void()>& whileShadowsRaster) {
    ++counters_.cameras;
    // The rectangle is given in fractions of the target. On a 1280 wide target, x = 0.75 and width
    // 0.5 give x = 960 and w = 320: the width is cut to what is left. Width and height stay at
    // least 1 even for an empty rectangle.
    int x = (int)std::lround(std::clamp(cam.rect.x, 0.0f, 1.0f) * target.width);
    int y = (int)std::lround(std::clamp(cam.rect.y, 0.0f, 1.0f) * target.height);
    int w = std::max(1, std::min(target.width - x, (int)std::lround(std::clamp(cam.rect.z, 0.0f, 1.0f) * target.width)));
    int h = std::max(1, std::min(target.height - y, (int)std::lround(std::clamp(cam.rect.w, 0.0f, 1.0f) * target.height)));

    auto onTarget = [&] {  // the camera's part of its target, the scissor on
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
    };
    // The target is cleared before the shadow map is drawn: on the screen the software
    // driver then does this clear together with the frame's first one, where after the
    // shadow map it would be a second full pass over the colour and depth memory.
    onTarget();
    clearTarget(cam);
    // The scissor test applies to whichever framebuffer is bound, so left on it would reach into
    // the shadow map's pass with the camera's rectangle.
    glDisable(GL_SCISSOR_TEST);

    Light* light = Light::main();
    bool shadows = light && light->shadows != LightShadows::None && QualitySettings::shadowsEnabled() &&
                   light->intensity > 0 && light->shadowStrength > 0;
    // render() can still answer false after the checks above have passed. The scene is then drawn
    // without shadows, the counters stay as they are and the callback is skipped.
    if (shadows)
        shadows = shadow_->render(cam, *light, QualitySettings::shadowMapSize(), QualitySettings::shadowDistance(),
                                  shadowInstanceBuffer_);
    if (shadows) {
        counters_.drawCalls += shadow_->drawCalls();
        counters_.shadowCasters += shadow_->casters();
        counters_.shadowTriangles += shadow_->triangles();
        if (whileShadowsRaster) whileShadowsRaster();
    }

    RadialBlur* blur = cam.gameObject().getComponent<RadialBlur>();
    // The shadow pass draws elsewhere, so framebuffer, viewport and scissor are set again before
    // the scene.
    onTarget();
    drawScene(cam, w, h, shadows);
    glDisable(GL_SCISSOR_TEST);
    if (blur && blur->active()) {
        // capture() is an argument, so the copy is finished before the blur starts to overwrite
        // the picture. The viewport is still the camera's, which keeps the full-screen triangle
        // inside its rectangle.
        post_->radialBlur(post_->capture(x, y, w, h), blur->center, blur->intensity, blur->samples);
        ++counters_.drawCalls;
    } else if (blur) {
        post_->releaseCapture();
    }
}

void SceneRenderer::drawScene(Camera& cam, int, int, bool shadows) {
    // Margin and bias are the products prepareFrame() hands to the shader, made positive, so the
    // list works with the same offsets. A shadowBias of 0.05 over a depth range of 100 becomes
    // 0.0005. Without shadows the list gets a null pointer instead.
    ShadowCover cover;
    if (shadows) {
        const ShadowFit& fit = shadow_->fit();
        Light* light = Light::main();
        cover.sample = fit.sampleMatrix;
        cover.margin = light ? std::abs(light->shadowNormalBias * fit.texelWorld) : 0.0f;
        cover.bias = light ? std::abs(light->shadowBias / fit.depthRange) : 0.0f;
    }
    list_.build(Frustum::fromMatrix(cam.viewProjectionMatrix()), cam.transform().position(), nullptr,
                shadows ? &cover : nullptr);
    counters_.instances += (int)list_.instances.size();
    counters_.culled += list_.culledRenderers;
    // Opaque and see-through batches share this one upload; drawBatches() finds a batch's part by
    // its byte offset.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(list_.instances.size() * sizeof(InstanceData)), list_.instances.data(),
                 GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // This has to come before the batches: setMaterial() reads frame_ and relies on the remembered
    // program and material having been cleared.
    prepareFrame(cam, shadows);
    drawBatches(list_.opaque, shadows);
    // Hand the opaque pass to the rasteriser's threads now: they shade it while this thread
    // goes on with the sky, see-through things, particles and the UI (the software driver
    // otherwise starts on the frame only at the swap).
    glFlush();

    // After the opaque pass, the depth test can drop sky pixels that scenery already covers.
    // Before the see-through pass, because those surfaces blend with what is behind them.
    if (cam.clearFlags == CameraClearFlags::Skybox) drawSky(cam);

    if (!list_.transparent.empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque picture stays opaque: 0.5 over 1 gives 0.5 +
        // 1 * 0.5 = 1, where the colour factors would leave 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // With the old value kept, setMaterial() could return early for an unchanged material and
        // the batch would be drawn with the sky's shader.
        program_ = nullptr;  // the sky's program is in use now
        drawBatches(list_.transparent, shadows);
        glDepthMask(GL_TRUE);
    }
    drawParticles(cam);
    glFrontFace(GL_CW);
    // Unbound so that a later element buffer binding cannot change the vertex array used last.
    glBindVertexArray(0);
}

void SceneRenderer::prepareFrame(Camera& cam, bool shadows) {
    // The serial counts cameras rather than displayed frames: a new number makes the stamps of all
    // lit programs stale, so each gets this camera's values on its next use.
    ++frameSerial_;
    program_ = nullptr;
    boundMaterial_ = nullptr;
    FrameValues& f = frame_;
    f.viewProj = cam.viewProjectionMatrix();
    f.cameraPos = cam.transform().position();
    f.cameraForward = cam.transform().forward();
    Light* light = Light::main();
    f.shadowMode = 0;
    if (light) {
        // The shader wants the direction towards the light, the opposite of where it shines. With
        // no light, the branch below gives a black one from straight above, so the direction is
        // still a valid unit vector.
        f.toLight = -glm::normalize(light->transform().forward());
        f.lightColor = rgb(light->color) * light->intensity;
        f.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
        if (shadows) f.shadowMode = 1;  // hard and soft lights alike: one bilinear compare
    } else {
        f.toLight = glm::vec3(0, 1, 0);
        f.lightColor = glm::vec3(0.0f);
        f.shadowStrength = 0.0f;
    }
    // The light is not null here, as renderCamera() sets shadows only when there is a main light.
    // The map goes to unit 1, where LitPrograms points uShadowMap.
    if (shadows) {
        const ShadowFit& fit = shadow_->fit();
        f.shadowMatrix = fit.sampleMatrix;
        f.normalOffset = light->shadowNormalBias * fit.texelWorld;
        f.shadowBias = light->shadowBias / fit.depthRange;
        shadow_->bindForSampling(1);
    } else {
        f.shadowMatrix = glm::mat4(1.0f);
        f.normalOffset = 0.0f;
        f.shadowBias = 0.0f;
    }
    f.ambient = SkyModel::ambient();

    auto skyMat = RenderSettings::skybox();
    // 0 is none, 1 the sky's gradient, 2 a cube map on unit 2, where uReflectCube looks. A custom
    // or skybox cube without a usable texture leaves 0 and does not fall back to the gradient.
    int reflect = 0;
    if (QualitySettings::reflectionsEnabled()) {
        if (RenderSettings::defaultReflectionMode() == ReflectionMode::Custom) {
            auto cube = RenderSettings::customReflection();
            if (unsigned id = cube ? cubeMapName(*cube) : 0) {
                glActiveTexture(GL_TEXTURE2);
                glBindTexture(GL_TEXTURE_CUBE_MAP, id);
                glActiveTexture(GL_TEXTURE0);
                reflect = 2;
            }
        } else if (skyMat && skyMat->shaderKind() == ShaderKind::SkyboxCubemap) {
            auto cube = skyMat->getCubeMap("_Tex");
            if (unsigned id = cube ? cubeMapName(*cube) : 0) {
                glActiveTexture(GL_TEXTURE2);
                glBindTexture(GL_TEXTURE_CUBE_MAP, id);
                glActiveTexture(GL_TEXTURE0);
                reflect = 2;
            }
        } else if (skyMat) {
            reflect = 1;
        }
    }
    // This is the best a surface can get; setMaterial() lowers it to 0 where the reflection would
    // be too faint.
    reflectMode_ = reflect;
    f.sky = SkyModel::colorsOf(skyMat.get());
    f.rimColor = SkyModel::rimColor(skyMat.get());
    f.fogMode = RenderSettings::fog() ? 1 + (int)RenderSettings::fogMode() : 0;
}

// Uniforms belong to one program, so values sent to one variant do not reach another. The program
// has to be in use when this is called.
void SceneRenderer::applyFrame(Program& p) {
    const FrameValues& f = frame_;
    p.set("uViewProj", f.viewProj);
    p.set("uCameraPos", f.cameraPos);
    p.set("uCameraForward", f.cameraForward);
    p.set("uToLight", f.toLight);
    p.set("uLightColor", f.lightColor);
    p.set("uShadowStrength", f.shadowStrength);
    p.set("uShadowMatrix", f.shadowMatrix);
    p.set("uNormalOffset", f.normalOffset);
    p.set("uShadowBias", f.shadowBias);
    p.set("uAmbientSky", f.ambient.sky);
    p.set("uAmbientEquator", f.ambient.equator);
    p.set("uAmbientGround", f.ambient.ground);
    p.set("uSkyTop", f.sky.top);
    p.set("uSkyHorizon", f.sky.horizon);
    p.set("uSkyBottom", f.sky.bottom);
    p.set("uRimColor", f.rimColor);
    setFogUniforms(p);
}

void SceneRenderer::setMaterial(const Material& m, bool receiveShadows, const Mesh& mesh) {
    const int receive = receiveShadows && frame_.shadowMode != 0 ? 1 : 0;
    // What the mesh's corners give the pixel: a colour at all, and whether colour or normal
    // is the same over each triangle.
    const int inputs = (mesh.whiteVertices() ? 0 : 1) | (mesh.faceColors() ? 2 : 0) | (mesh.faceNormals() ? 4 : 0);
    // Materials are compared by address, so this cheap way out takes it that a material does not
    // change during one camera's batches. The test of program_ forces a full setup after a reset.
    if (&m == boundMaterial_ && receive == boundReceive_ && inputs == boundInputs_ && program_) return;
    auto tex = m.mainTexture();
    unsigned name = tex ? textureName(*tex) : 0;
    const ShaderKind k = m.shaderKind();
    const float gloss = std::clamp(m.getFloat("_Glossiness"), 0.0f, 1.0f);
    const float metallic = std::clamp(m.getFloat("_Metallic"), 0.0f, 1.0f);
    LitFeatures feat;
    feat.shadow = receive ? frame_.shadowMode : 0;
    // A texture that could not be made has name 0 and counts as none: the variant without
    // texturing is chosen and the white texture bound.
    feat.texture = name != 0;
    feat.water = k == ShaderKind::Water;
    feat.unlit = k == ShaderKind::Unlit || k == ShaderKind::UnlitTransparent;
    // A highlight on a matt surface is too faint to pay for on every pixel; low quality
    // keeps them only where they matter, on the cars' paint.
    const bool paint = m.getFloat("_ClearCoat") > 0;
    feat.specular = paint || (gloss >= 0.3f && QualitySettings::qualityLevel() > 0);
    // Reflections too faint to see are not worth their cost per pixel.
    feat.reflect = gloss * RenderSettings::reflectionIntensity() < 0.15f ? 0 : reflectMode_;
    feat.fog = frame_.fogMode;
    feat.rim = m.getFloat("_Rim") > 0 && frame_.rimColor != glm::vec3(0.0f);
    feat.clearCoat = paint;
    feat.vertexColor = (inputs & 1) != 0;
    feat.flatColor = (inputs & 2) != 0;
    feat.flatNormal = (inputs & 4) != 0;
    Program& p = lit_->get(feat);
    if (&p != program_) {
        p.use();
        program_ = &p;
        // Going back to a program already stamped for this camera costs only use(), since its
        // shared uniforms are still in place.
        if (stamps_[&p] != frameSerial_) {
            applyFrame(p);
            stamps_[&p] = frameSerial_;
        }
    } else if (&m == boundMaterial_) {
        boundReceive_ = receive;
        boundInputs_ = inputs;
        return;  // only the shadow or colour choice changed, and it chose the same program
    }
    boundMaterial_ = &m;
    boundReceive_ = receive;
    boundInputs_ = inputs;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name ? name : whiteTexture());
    p.set("uMainTexST", textureST(name ? tex.get() : nullptr, m.mainTextureScale(), m.mainTextureOffset()));
    // One mode wins when several are set: _WorldV before _BoxUV before _FacadeUV.
    p.set("uUvMode", m.getFloat("_WorldV") > 0 ? 1 : m.getFloat("_BoxUV") > 0 ? 2 : m.getFloat("_FacadeUV") > 0 ? 3 : 0);
    Color c = m.color();
    p.set("uColor", glm::vec4(c.r, c.g, c.b, c.a));
    // The exponent doubles with each tenth of gloss: 2 at gloss 0, 64 at 0.5, 2048 at 1. The scale
    // grows with it, so a tighter highlight is also brighter: at 0.5 it is 72 / 25 * 0.5 = 1.44,
    // and at 0 it vanishes.
    const float power = std::exp2(gloss * 10.0f + 1.0f);
    p.set("uHighlightPower", power * 1.442695f);
    p.set("uHighlightScale", (power + 8.0f) / 25.0f * gloss);
    p.set("uReflect", gloss * RenderSettings::reflectionIntensity());
    // A full metal keeps a tenth of its diffuse light.
    p.set("uDiffuse", 1.0f - metallic * 0.9f);
    p.set("uMetallic", metallic);
    p.set("uEmission", rgb(m.getVector("_EmissionColor")));
    // The fade distance is sent as its inverse, 4 becoming 0.25. Opaque materials and a distance
    // of 0 send 0, which also avoids the division by zero.
    const float fade = m.transparent() ? m.getFloat("_NearFade") : 0.0f;
    p.set("uNearFade", fade > 0 ? 1.0f / fade : 0.0f);
    if (feat.water) {
        p.set("uWaveOffset", m.getVector("_WaveOffset"));
        // A material that does not set a wave scale gets 1.
        p.set("uWaveScale", m.hasProperty("_WaveScale") ? m.getFloat("_WaveScale") : 1.0f);
        p.set("uWaveST", textureST(name ? tex.get() : nullptr, m.mainTextureScale(), m.mainTextureOffset()));
    }
}

void SceneRenderer::drawBatches(const std::vector<DrawBatch>& batches, bool shadows) {
    // Follows the GL front-face state, so it changes only where mirrored and plain batches meet.
    // Mirroring turns a triangle's winding round; without the switch, culling would remove the
    // near faces and show the far ones.
    bool mirrored = false;
    glFrontFace(GL_CW);
    for (const DrawBatch& b : batches) {
        if (!bindMesh(*b.mesh)) continue;
        setMaterial(*b.material, b.receiveShadows, *b.mesh);
        if (b.mirrored != mirrored) {
            mirrored = b.mirrored;
            glFrontFace(mirrored ? GL_CCW : GL_CW);
        }
        // The draw call counts instances from 0, so the batch's start goes into the attribute
        // offsets. This follows bindMesh() because those offsets are stored in the bound vertex
        // array.
        bindInstances(instanceBuffer_, (size_t)b.first * sizeof(InstanceData));
        glDrawElementsInstanced(GL_TRIANGLES, (GLsizei)b.mesh->indices.size(), GL_UNSIGNED_INT, nullptr, (GLsizei)b.count);
        ++counters_.drawCalls;
        ++counters_.batches;
        // A mesh of 36 indices drawn 10 times counts as 120 triangles.
        counters_.triangles += (long)(b.mesh->indices.size() / 3) * b.count;
    }
    glFrontFace(GL_CW);
}

void SceneRenderer::drawSky(Camera& cam) {
    auto skyMat = RenderSettings::skybox();
    if (!skyMat || !skyMat->isSkybox()) return;
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    // The camera is inside the dome and sees its triangles from within, so culling is off until
    // the sky is drawn.
    glDisable(GL_CULL_FACE);
    ++counters_.drawCalls;
    if (skyMat->shaderKind() == ShaderKind::SkyboxGradient && !cam.orthographic) {
        // Whether the sun's glow can reach the view at all (else no pixel needs its sums).
        SkyColors colors = SkyModel::colorsOf(skyMat.get());
        // Both angles are measured from the middle of the view. At a 60 degree field of view and
        // 16:9 the half diagonal is about 49.7 degrees, so a halo of 10 counts while the sun is
        // within 59.7. The clamps keep rounding from pushing acos() outside its range, where it
        // gives NaN.
        float halo = std::acos(std::clamp(SkyModel::sunCosines(colors).z, -1.0f, 1.0f));
        float tanV = std::tan(glm::radians(cam.fieldOfView) * 0.5f), tanH = tanV * cam.aspect();
        float halfDiagonal = std::atan(std::sqrt(tanV * tanV + tanH * tanH));
        float toSun = std::acos(std::clamp(glm::dot(SkyModel::toSun(), cam.transform().forward()), -1.0f, 1.0f));
        const bool sunInView = glm::length(colors.sun) > 0 && toSun < halfDiagonal + halo;
        Program& p = sunInView ? *skyDomeSun_ : *skyDome_;
        p.use();
        // Dropping the camera's position keeps the dome centred on the eye, so the sky does not
        // shift as the camera moves.
        glm::mat4 rotationOnly = glm::mat4(glm::mat3(cam.viewMatrix()));
        p.set("uViewRotProj", cam.projectionMatrix() * rotationOnly);
        setSkyUniforms(p, skyMat.get());
        // Only the dome's triangles the view can see: the rest (more than half, behind the
        // camera) would cost the driver's thread clipping at the camera's plane.
        const Frustum view = Frustum::fromMatrix(cam.projectionMatrix() * rotationOnly);
        domeVisible_.clear();
        for (size_t t = 0; t < domeIndices_.size(); t += 3) {
            bool outside = false;
            for (int k = 0; k < 4 && !outside; ++k) {  // the four sides, through the eye
                glm::vec3 n(view.planes[k]);
                // A triangle goes only if all three corners lie outside the same side, so one that
                // crosses an edge is kept. The planes pass through the origin here, so the sign of
                // the dot product is enough and the plane's distance is not needed.
                outside = glm::dot(n, domeDirs_[domeIndices_[t]]) < 0 && glm::dot(n, domeDirs_[domeIndices_[t + 1]]) < 0 &&
                          glm::dot(n, domeDirs_[domeIndices_[t + 2]]) < 0;
            }
            if (!outside) domeVisible_.insert(domeVisible_.end(), &domeIndices_[t], &domeIndices_[t] + 3);
        }
        glBindVertexArray(domeVao_);
        // This fills the dome's own element buffer only because domeVao_ was bound just before.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(domeVisible_.size() * sizeof(uint32_t)), domeVisible_.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, (GLsizei)domeVisible_.size(), GL_UNSIGNED_INT, nullptr);
    } else {
        // Cube-map skies and orthographic cameras: one full-screen triangle.
        Program& p = *sky_;
        p.use();
        p.set("uInvViewProj", glm::inverse(cam.viewProjectionMatrix()));
        // Stays 0 when the cube map has no usable texture. The gradient's colours are set below in
        // either case.
        int cube = 0;
        if (skyMat->shaderKind() == ShaderKind::SkyboxCubemap) {
            auto c = skyMat->getCubeMap("_Tex");
            if (unsigned id = c ? cubeMapName(*c) : 0) {
                glActiveTexture(GL_TEXTURE2);
                glBindTexture(GL_TEXTURE_CUBE_MAP, id);
                glActiveTexture(GL_TEXTURE0);
                cube = 1;
            }
            p.set("uSkyTint", skyMat->getVector("_Tint"));
        }
        p.set("uCubeSky", cube);
        setSkyUniforms(p, skyMat.get());
        post_->drawFullscreen();
    }
    // Particles and later batches expect culling and depth writes to be on again.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawParticles(Camera& cam) {
    const auto& systems = ParticleSystem::all();
    if (systems.empty()) return;
    glm::vec3 eye = cam.transform().position();
    glm::vec3 right = cam.transform().right(), up = cam.transform().up();
    std::vector<ParticleSystem*> order;
    for (ParticleSystem* ps : systems)
        if (ps->particleCount() > 0) order.push_back(ps);
    if (order.empty()) return;
    // Farthest first, so nearer systems blend over those behind. The distance is to the system's
    // own position, so particles of overlapping systems are not sorted among each other.
    std::sort(order.begin(), order.end(), [&](ParticleSystem* a, ParticleSystem* b) {
        return glm::length(a->transform().position() - eye) > glm::length(b->transform().position() - eye);
    });
    // Every system's quads in one upload, then one draw each from its part: writing the
    // buffer again after a draw has used it makes the software driver finish the frame
    // so far and wait for it.
    particleVerts_.clear();
    std::vector<std::pair<size_t, size_t>> parts;  // first vertex and count, as `order`
    for (ParticleSystem* ps : order) {
        size_t first = particleVerts_.size();
        buildParticleQuads(*ps, eye, right, up, particleVerts_);
        // With 6 vertices a quad, systems of 10 and 5 quads give (0, 60) and (60, 30). A system
        // that adds no quads keeps an entry of count 0, so both lists stay in step.
        parts.emplace_back(first, particleVerts_.size() - first);
    }
    if (particleVerts_.empty()) return;
    Program& p = *particle_;
    p.use();
    p.set("uViewProj", cam.viewProjectionMatrix());
    p.set("uCameraPos", eye);
    setFogUniforms(p);
    // Depth is still tested, so scenery hides particles, but not written, so particles do not cut
    // holes in each other.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(particleVerts_.size() * sizeof(ParticleVertex)), particleVerts_.data(),
                 GL_STREAM_DRAW);
    for (size_t i = 0; i < order.size(); ++i) {
        ParticleSystem* ps = order[i];
        if (parts[i].second == 0) continue;
        counters_.particles += ps->particleCount();
        const Material* m = ps->material.get();
        bool additive = m && m->shaderKind() == ShaderKind::ParticlesAdditive;
        // Additive particles only brighten what is behind them. The blend function is set for each
        // system because the previous one may have left the other kind.
        if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        auto tex = m ? m->mainTexture() : nullptr;
        unsigned name = tex ? textureName(*tex) : 0;
        glActiveTexture(GL_TEXTURE0);
        // Without a material, or with a texture that has no name, the soft dot stands in; a
        // missing material also means a white tint.
        glBindTexture(GL_TEXTURE_2D, name ? name : dotTexture());
        Color tint = m ? m->color() : Color::white();
        p.set("uColor", glm::vec4(tint.r, tint.g, tint.b, tint.a));
        p.set("uAdditive", additive ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, (GLint)parts[i].first, (GLsizei)parts[i].second);
        ++counters_.drawCalls;
    }
    // Puts back the depth, culling and blend states that were changed for the particles, so later
    // drawing does not inherit them.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

}  // namespace sky::gl
