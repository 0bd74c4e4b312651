#pragma once
// Pictures drawn from a texture file's description ({"texture": {"pattern": ...}}):
// "solid", "checker", "stripes", and the track's surfaces: "asphalt" (grain, with lane
// lines), "concrete" (mottled, with panel seams), "metal" (brushed streaks), "windows" (a
// storey of a facade), and "radial"
// (a soft spot, for the shadow under a car). Every
// pattern tiles and the same description always draws the same picture.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/RgbaImage.h"

namespace sky {

// Throws ContentError naming the file for a broken description.
RgbaImage drawPattern(const nlohmann::json& desc, const std::string& file);

}  // namespace sky
