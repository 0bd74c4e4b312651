#pragma once
// Draws one camera into a framebuffer: shadow map, clear, opaque batches, sky,
// transparent things and particles, then the camera's radial blur. Owns the programs
// and the streaming buffers; lives as long as the GL context.
#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/ParticleQuads.h"

namespace sky {
class Camera;
class Material;
}  // namespace sky

namespace sky::gl {

class Program;
class ShadowMap;
class PostEffects;

struct FrameTarget {
    unsigned framebuffer = 0;  // 0: the window
    int width = 1, height = 1;
};

struct RenderCounters {
    int cameras = 0, drawCalls = 0, batches = 0, instances = 0, culled = 0, shadowCasters = 0, particles = 0;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();

    void renderCamera(Camera& camera, const FrameTarget& target);
    RenderCounters& counters() { return counters_; }

private:
    void drawScene(Camera& camera, int width, int height, bool shadows);
    void setFrameUniforms(Camera& camera, bool shadows);
    void setMaterial(const Material& material, bool receiveShadows, bool shadows);
    void drawBatches(const std::vector<DrawBatch>& batches, bool shadows);
    void drawSky(Camera& camera);
    void buildDome();
    void drawParticles(Camera& camera);

    std::unique_ptr<Program> lit_, sky_, skyDome_, particle_;
    std::unique_ptr<ShadowMap> shadow_;
    std::unique_ptr<PostEffects> post_;
    DrawList list_;
    std::vector<ParticleVertex> particleVerts_;
    unsigned domeVao_ = 0, domeBuffers_[2] = {0, 0};
    int domeIndexCount_ = 0;
    unsigned instanceBuffer_ = 0, shadowInstanceBuffer_ = 0, particleBuffer_ = 0, particleVao_ = 0;
    RenderCounters counters_;
    const Material* boundMaterial_ = nullptr;
    int boundReceive_ = -1;
    int reflectMode_ = 0;
};

}  // namespace sky::gl
