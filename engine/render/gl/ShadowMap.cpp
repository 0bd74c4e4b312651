#include "engine/render/gl/ShadowMap.h"

#include <cmath>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/gl/GlMeshes.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/Shaders.h"

namespace sky::gl {
namespace {
// Casters this far toward the light beyond the fitted sphere still throw shadows into it.
constexpr float kCasterMargin = 150.0f;
}

ShadowFit fitShadow(const Camera& cam, const glm::vec3& lightDir, float distance, int size) {
    const Transform& t = cam.transform();
    glm::mat4 placement = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    float n = std::max(cam.nearClipPlane, 0.01f);
    float f = std::max(std::min(cam.farClipPlane, distance), n + 0.1f);
    glm::vec3 corners[8];
    int k = 0;
    for (float z : {n, f}) {
        float h = cam.orthographic ? cam.orthographicSize : std::tan(glm::radians(cam.fieldOfView) * 0.5f) * z;
        float w = h * cam.aspect();
        for (float sy : {-1.0f, 1.0f})
            for (float sx : {-1.0f, 1.0f}) corners[k++] = glm::vec3(placement * glm::vec4(sx * w, sy * h, z, 1.0f));
    }
    glm::vec3 center(0.0f);
    for (auto& c : corners) center += c;
    center /= 8.0f;
    float radius = 0;
    for (auto& c : corners) radius = std::max(radius, glm::length(c - center));
    radius = std::ceil(radius * 4.0f) / 4.0f;  // steady size while the camera turns

    glm::vec3 dir = glm::normalize(lightDir);
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 rot = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    glm::vec3 c = glm::vec3(rot * glm::vec4(center, 1.0f));
    float texel = 2.0f * radius / (float)size;
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    glm::mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - kCasterMargin,
                                     c.z + radius);
    ShadowFit fit;
    fit.viewProjection = proj * rot;
    glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    fit.sampleMatrix = bias * fit.viewProjection;
    fit.texelWorld = texel;
    fit.depthRange = 2.0f * radius + kCasterMargin;
    return fit;
}

ShadowMap::ShadowMap() : program_(std::make_unique<Program>("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment)) {}

ShadowMap::~ShadowMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

void ShadowMap::ensure(int size) {
    if (size == size_ && texture_) return;
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // 16 bits over the light's depth range (about 200 m) are steps of 3 mm, far finer
    // than the shadow bias; half the memory of 24 (stored in 32) at 1024x1024: 2 MB.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    size_ = size;
}

bool ShadowMap::render(const Camera& cam, const Light& light, int size, float distance, unsigned instanceBuffer) {
    drawCalls_ = casters_ = 0;
    triangles_ = 0;
    fit_ = fitShadow(cam, light.transform().forward(), distance, size);
    // The light's box holds every caster that can shade the view; of those, only the ones
    // whose shadow really falls into the view are drawn (what stands behind the camera
    // with the sun ahead throws its shadow away from it).
    ShadowReach reach{Frustum::fromMatrix(cam.viewProjectionMatrix()),
                      glm::normalize(light.transform().forward()) * fit_.depthRange,
                      (4.0f + std::abs(light.shadowNormalBias)) * fit_.texelWorld};
    list_.build(Frustum::fromMatrix(fit_.viewProjection), cam.transform().position(), &reach);
    casters_ = (int)list_.instances.size();
    ensure(size);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (list_.opaque.empty()) return true;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Like the main pass: a surface casts from its front side only (a ground plane lit
    // from above throws no shadow on anything), and half the triangles go early.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    program_->use();
    program_->set("uViewProj", fit_.viewProjection);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(list_.instances.size() * sizeof(InstanceData)), list_.instances.data(),
                 GL_STREAM_DRAW);
    glFrontFace(GL_CW);
    for (const DrawBatch& b : list_.opaque) {
        if (!bindMesh(*b.mesh)) continue;
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        bindInstances(instanceBuffer, (size_t)b.first * sizeof(InstanceData));
        glDrawElementsInstanced(GL_TRIANGLES, (GLsizei)b.mesh->indices.size(), GL_UNSIGNED_INT, nullptr, (GLsizei)b.count);
        ++drawCalls_;
        triangles_ += (long)(b.mesh->indices.size() / 3) * b.count;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glFrontFace(GL_CW);
    // The rasteriser's threads start on the map now, while this thread culls and sorts the
    // view's draw list; the first draw that samples the map waits for it.
    glFlush();
    return true;
}

void ShadowMap::bindForSampling(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace sky::gl
