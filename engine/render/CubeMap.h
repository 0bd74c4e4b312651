#pragma once
// Six square faces sampled by direction: custom reflections and cube-map skies.
// Resources of kind "cubemap", NAME.json, either generated or from six pictures:
//   {"cubeMap": {"size": 64, "top": "#..", "horizon": "#..", "bottom": "#..", "exponent": 0.6,
//                "panels": [{"direction": [x, y, z], "angle": 20, "color": "#ffffff"}]}}
//   {"cubeMap": {"faces": {"+x": "file.png", "-x": ..., "+y": ..., "-y": ..., "+z": ..., "-z": ...}}}
// Face file names are resource names (relative to the resources folder).
#include <array>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/RgbaImage.h"

namespace sky {

class GpuSlot;

class CubeMap : public Asset {
public:
    static constexpr const char* kAssetKind = "cubemap";
    const char* assetKind() const override { return kAssetKind; }

    CubeMap();
    ~CubeMap() override;

    // Faces in the order +X, -X, +Y, -Y, +Z, -Z; all square and of one size.
    void setFaces(std::array<RgbaImage, 6> faces);
    const std::array<RgbaImage, 6>& faces() const { return faces_; }
    int size() const { return faces_[0].width; }

    // A generated cube: a vertical gradient with optional bright panels (a studio look).
    struct Panel {
        glm::vec3 direction{0, 1, 0};
        float angleDegrees = 20;
        Color color = Color::white();
    };
    static std::shared_ptr<CubeMap> gradient(int size, Color top, Color horizon, Color bottom, float exponent,
                                             const std::vector<Panel>& panels = {});

    // The colour seen along a direction (nearest texel), and the averages of the upper,
    // side and lower faces that ambient light from this cube uses.
    glm::vec3 sample(const glm::vec3& direction) const;
    glm::vec3 averageUp() const { return avgUp_; }
    glm::vec3 averageSide() const { return avgSide_; }
    glm::vec3 averageDown() const { return avgDown_; }

    uint64_t version() const { return version_; }
    GpuSlot& gpu() const { return *gpu_; }

    // The direction of a texel of a face (GL's cube-map layout), for generators and tests.
    static glm::vec3 texelDirection(int face, float s, float t);

private:
    std::array<RgbaImage, 6> faces_;
    glm::vec3 avgUp_{0.0f}, avgSide_{0.0f}, avgDown_{0.0f};
    uint64_t version_ = 0;
    std::unique_ptr<GpuSlot> gpu_;
};

}  // namespace sky
