#pragma once
// Draws one camera into a framebuffer: shadow map, clear, opaque batches, sky,
// transparent things and particles, then the camera's radial blur. Owns the programs
// and the streaming buffers; lives as long as the GL context.
#include <memory>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <unordered_map>

#include "engine/render/DrawList.h"
#include "engine/render/ParticleQuads.h"
#include "engine/render/SkyModel.h"

namespace sky {
class Camera;
class Material;
class Mesh;
}  // namespace sky

namespace sky::gl {

class Program;
class LitPrograms;
class ShadowMap;
class PostEffects;

struct FrameTarget {
    unsigned framebuffer = 0;  // 0: the window
    int width = 1, height = 1;
};

struct RenderCounters {
    int cameras = 0, drawCalls = 0, batches = 0, instances = 0, culled = 0, shadowCasters = 0, particles = 0;
    long triangles = 0, shadowTriangles = 0;  // submitted by the main and shadow passes
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();

    // `whileShadowsRaster`, when given, runs once the shadow map is handed to the rasteriser
    // and before anything samples it: CPU work there costs the frame nothing.
    void renderCamera(Camera& camera, const FrameTarget& target, const std::function<void()>& whileShadowsRaster = {});
    RenderCounters& counters() { return counters_; }

private:
    void drawScene(Camera& camera, int width, int height, bool shadows);
    // The camera's values every lit program needs, worked out once and set on each
    // program the first time it is used for that camera.
    void prepareFrame(Camera& camera, bool shadows);
    void applyFrame(Program& program);
    void setMaterial(const Material& material, bool receiveShadows, const Mesh& mesh);
    void drawBatches(const std::vector<DrawBatch>& batches, bool shadows);
    void drawSky(Camera& camera);
    void buildDome();
    void drawParticles(Camera& camera);

    struct FrameValues {
        glm::mat4 viewProj{1.0f}, shadowMatrix{1.0f};
        glm::vec3 cameraPos{0.0f}, cameraForward{0, 0, 1}, toLight{0, 1, 0}, lightColor{0.0f}, rimColor{0.0f};
        float shadowStrength = 0, normalOffset = 0, shadowBias = 0;
        int shadowMode = 0, fogMode = 0;
        AmbientColors ambient;
        SkyColors sky;
    };

    std::unique_ptr<LitPrograms> lit_;
    std::unique_ptr<Program> sky_, skyDome_, skyDomeSun_, particle_;
    std::unique_ptr<ShadowMap> shadow_;
    std::unique_ptr<PostEffects> post_;
    DrawList list_;
    std::vector<ParticleVertex> particleVerts_;
    unsigned domeVao_ = 0, domeBuffers_[2] = {0, 0};
    std::vector<glm::vec3> domeDirs_;
    std::vector<uint32_t> domeIndices_, domeVisible_;  // all triangles; this frame's
    unsigned instanceBuffer_ = 0, shadowInstanceBuffer_ = 0, particleBuffer_ = 0, particleVao_ = 0;
    RenderCounters counters_;
    const Material* boundMaterial_ = nullptr;
    int boundReceive_ = -1;
    int boundInputs_ = -1;
    int reflectMode_ = 0;
    FrameValues frame_;
    Program* program_ = nullptr;  // the lit program in use
    uint64_t frameSerial_ = 0;
    std::unordered_map<const Program*, uint64_t> stamps_;  // the frame each program last got
};

}  // namespace sky::gl
