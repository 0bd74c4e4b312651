#pragma once
// The built-in shapes every scene is made of. All are centred on the origin and one unit
// across: box 1x1x1; plane 1x1 in X/Z facing +Y; sphere of diameter 1; cylinder of
// diameter 1 and height 1 along Y; capsule of diameter 1 and height 2 along Y; wedge
// (ramp) with a 1x1x1 footprint whose slope rises from the bottom at -Z to the top at +Z.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/Mesh.h"

namespace sky {

enum class PrimitiveType { Box, Plane, Sphere, Cylinder, Capsule, Wedge };

class Primitives {
public:
    // Shared, built once. Never edit them: copy first.
    static std::shared_ptr<const Mesh> get(PrimitiveType type);
    // "box", "plane", "sphere", "cylinder", "capsule", "wedge" (or "ramp"); any letter case.
    static std::optional<PrimitiveType> parse(std::string_view name);
    static const char* name(PrimitiveType type);

    static Mesh build(PrimitiveType type);
};

}  // namespace sky
