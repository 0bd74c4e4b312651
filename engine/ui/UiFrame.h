#pragma once
// The geometry of one UI element: its rectangle in its own space (canvas units, y up,
// origin at its pivot) and the 2D affine map from that space to screen pixels (origin
// top left, y down). Parents hand their frame to their children.
#include <glm/glm.hpp>

namespace sky {

class RectTransform;
class Transform;

struct UiFrame {
    glm::mat3 toScreen{1.0f};
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    float canvasScale = 1.0f;  // pixels per canvas unit of the root canvas

    glm::vec2 size() const { return max - min; }
    glm::vec2 screenPoint(const glm::vec2& local) const { return glm::vec2(toScreen * glm::vec3(local, 1.0f)); }
    // Local point under a screen point; false when the map is degenerate (a zero scale).
    bool localPoint(const glm::vec2& screen, glm::vec2& local) const;
    bool contains(const glm::vec2& screen) const;
    // Axis-aligned screen bounds of the (possibly rotated) rectangle.
    void screenBounds(glm::vec2& lo, glm::vec2& hi) const;

    // The frame of a whole canvas over a screen of `screen` pixels at `scale` pixels per unit.
    static UiFrame forCanvas(const glm::vec2& screen, float scale);
    // The frame of a child inside `parent`: from its RectTransform (anchors, pivot, size,
    // position) and its Transform (rotation about Z, X/Y scale). Without a RectTransform
    // the child shares its parent's frame.
    static UiFrame forChild(const UiFrame& parent, const RectTransform* rect, const Transform& transform);
};

}  // namespace sky
