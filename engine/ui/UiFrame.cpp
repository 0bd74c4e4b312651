/*
 * Builds the rectangle and screen map of each UI element and answers point queries on them.
 * forCanvas() makes the root frame, and forChild() derives each further one from its parent's, so
 * frames have to be built from the top down. contains() relies on localPoint(), which inverts the
 * map.
 */
#include "engine/ui/UiFrame.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace sky {

bool UiFrame::localPoint(const glm::vec2& screen, glm::vec2& local) const {
    // toScreen is affine: p = A * local + t, so local = A^-1 (p - t).
    const float a = toScreen[0][0], b = toScreen[1][0], c = toScreen[0][1], d = toScreen[1][1];
    // glm indexes the column first, so b is the x part of the local y axis. At scale 2 on a 720
    // pixel high screen, a = 2, d = -2 and det = -4; the pixel (100, 620) gives q = (100, -100)
    // and the local point (50, 50).
    const float det = a * d - b * c;
    // A flattened element has no inverse; local is left untouched.
    if (std::fabs(det) < 1e-12f) return false;
    const glm::vec2 q = screen - glm::vec2(toScreen[2]);
    local = {(d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det};
    return true;
}

bool UiFrame::contains(const glm::vec2& screen) const {
    glm::vec2 p;
    if (!localPoint(screen, p)) return false;
    // Edges count as inside, so a point on the border of two touching elements is in both.
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

void UiFrame::screenBounds(glm::vec2& lo, glm::vec2& hi) const {
    glm::vec2 c[4] = {screenPoint(min), screenPoint({max.x, min.y}), screenPoint(max), screenPoint({min.x, max.y})};
    lo = hi = c[0];
    for (auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

UiFrame UiFrame::forCanvas(const glm::vec2& screen, float scale) {
    UiFrame f;
    // Canvas units, y up, origin bottom left -> pixels, y down, origin top left.
    f.toScreen = glm::mat3(glm::vec3(scale, 0, 0), glm::vec3(0, -scale, 0), glm::vec3(0, screen.y, 1));
    f.min = {0, 0};
    // Avoids dividing by a zero scale. 1280x720 at scale 2 gives 640x360 units.
    f.max = scale > 0 ? screen / scale : screen;
    f.canvasScale = scale;
    return f;
}

UiFrame UiFrame::forChild(const UiFrame& parent, const RectTransform* rt, const Transform& t) {
    if (!rt) return parent;
    const glm::vec2 psize = parent.max - parent.min;
    const glm::vec2 aMin = parent.min + rt->anchorMin * psize;
    const glm::vec2 aMax = parent.min + rt->anchorMax * psize;
    // The anchors span a part of the parent and sizeDelta is added to it: anchors 0 and 1 in a
    // parent 400 wide with -20 give 380. Equal anchors leave sizeDelta as the size.
    const glm::vec2 size = (aMax - aMin) + rt->sizeDelta;
    const glm::vec2 pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;

    UiFrame f;
    f.canvasScale = parent.canvasScale;
    f.min = -rt->pivot * size;
    f.max = (glm::vec2(1.0f) - rt->pivot) * size;

    glm::mat3 local(1.0f);
    local[2] = glm::vec3(pivotPos, 1.0f);
    const glm::quat& q = t.localRotation();
    const glm::vec3& s = t.localScale();
    const bool turned = std::fabs(q.x) > 1e-7f || std::fabs(q.y) > 1e-7f || std::fabs(q.z) > 1e-7f;
    if (turned || s.x != 1.0f || s.y != 1.0f) {
        // Only the turn about Z matters on a flat canvas: take the direction of the local X axis.
        glm::vec3 x = q * glm::vec3(1, 0, 0);
        float angle = turned ? std::atan2(x.y, x.x) : 0.0f;
        float c = std::cos(angle), sn = std::sin(angle);
        local[0] = glm::vec3(c * s.x, sn * s.x, 0);
        local[1] = glm::vec3(-sn * s.y, c * s.y, 0);
    }
    // The local map applies first, then the parent's, so turns and scales pass down to children.
    f.toScreen = parent.toScreen * local;
    return f;
}

}  // namespace sky
