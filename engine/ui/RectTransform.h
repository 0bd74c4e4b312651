#pragma once
// The rectangle of a UI object inside its parent's rectangle. Anchors are fractions of
// the parent's rectangle (0,0 bottom left, 1,1 top right); `sizeDelta` is the size when
// both anchors meet and the growth beyond the anchored area when they are apart;
// `anchoredPosition` moves the pivot from its anchor point, in canvas units, y up.
// Rotation about Z and X/Y scale come from the object's Transform (positive angles turn
// counter-clockwise on screen); its position is not used on a canvas.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiFrame.h"

namespace sky {

class Canvas;

class RectTransform : public Component {
    SKY_TYPE(RectTransform, Component)
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Geometry, computed from the parent chain and the root canvas on every call.
    UiFrame frame() const;
    glm::vec2 size() const { return frame().size(); }        // canvas units
    void setSize(const glm::vec2& size);                       // adjusts sizeDelta
    glm::vec2 screenPosition() const;                          // the pivot, in pixels
    glm::vec2 screenCenter() const;                            // the rectangle's centre, in pixels
    void screenRect(glm::vec2& min, glm::vec2& max) const;     // axis-aligned bounds, in pixels
    bool containsScreenPoint(const glm::vec2& pixel) const;
    Canvas* canvas() const;                                    // the root canvas above, if any
};

}  // namespace sky
