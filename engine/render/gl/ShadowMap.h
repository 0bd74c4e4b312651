#pragma once
// The sun's shadow map: a depth picture of the shadow casters seen from the light, fitted
// around the part of the camera's view that gets shadows, and snapped to whole texels so
// shadows do not shimmer while the camera moves.
#include <glm/glm.hpp>
#include <memory>

#include "engine/render/DrawList.h"

namespace sky {
class Camera;
class Light;
}  // namespace sky

namespace sky::gl {

class Program;

struct ShadowFit {
    glm::mat4 viewProjection{1.0f};  // world -> light clip space
    glm::mat4 sampleMatrix{1.0f};    // world -> shadow map texture space (0..1)
    float texelWorld = 0.0f;         // world size of one texel
    float depthRange = 1.0f;         // world length the depth range covers
};

// Pure math, so tests can check it without GL.
ShadowFit fitShadow(const Camera& camera, const glm::vec3& lightDirection, float distance, int size);

class ShadowMap {
public:
    ShadowMap();
    ~ShadowMap();

    // Renders the casters; false when there is nothing to shadow. The depth texture is
    // then bound to unit 1 by bindForSampling().
    bool render(const Camera& camera, const Light& light, int size, float distance, unsigned instanceBuffer);
    void bindForSampling(int unit) const;
    const ShadowFit& fit() const { return fit_; }
    int size() const { return size_; }
    int drawCalls() const { return drawCalls_; }
    int casters() const { return casters_; }
    long triangles() const { return triangles_; }

private:
    void ensure(int size);
    unsigned texture_ = 0, framebuffer_ = 0;
    int size_ = 0;
    ShadowFit fit_;
    DrawList list_;
    std::unique_ptr<Program> program_;
    int drawCalls_ = 0, casters_ = 0;
    long triangles_ = 0;
};

}  // namespace sky::gl
