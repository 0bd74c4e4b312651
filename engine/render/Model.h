#pragma once
// An assembled model: primitives (and other models) placed, scaled and tinted, merged
// into one mesh so a car body or a gate draws in one call. Resources of kind "model":
//   {"model": {"parts": [
//       {"mesh": "Box", "position": [0, 0.5, 0], "rotation": [0, 0, 0], "scale": [2, 0.5, 4], "color": "#d02020"},
//       {"model": "Props/Wheel", "position": [1, 0, 1.5]}]}}
// rotation is Euler degrees [x, y, z] or a quaternion [x, y, z, w]; colour tints the part
// (multiplied with the material colour). Generated geometry comes as groups instead:
//   {"model": {"groups": [{"color": "#d02020", "positions": [...], "normals": [...], "indices": [...]}]}}
#include <memory>

#include "engine/core/Asset.h"
#include "engine/render/Mesh.h"

namespace sky {

class Model : public Asset {
public:
    static constexpr const char* kAssetKind = "model";
    const char* assetKind() const override { return kAssetKind; }

    explicit Model(std::shared_ptr<const Mesh> mesh, std::string name = {});
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace sky
