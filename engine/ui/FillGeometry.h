#pragma once
// The visible part of a filled image, as a polygon in the unit square of its rectangle
// (0,0 bottom left, 1,1 top right). The polygon is a fan around its first point: the
// centre of a radial fill, or a corner of a straight one.
#include <glm/glm.hpp>
#include <vector>

namespace sky {

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class FillGeometry {
public:
    // Origins: Horizontal 0 left 1 right; Vertical 0 bottom 1 top; Radial90 0 bottom-left
    // 1 top-left 2 top-right 3 bottom-right; Radial180 0 bottom 1 left 2 top 3 right;
    // Radial360 0 bottom 1 right 2 top 3 left. Empty for an amount of 0.
    static std::vector<glm::vec2> polygon(FillMethod method, int origin, float amount, bool clockwise);
    static float area(const std::vector<glm::vec2>& fan);
};

}  // namespace sky
