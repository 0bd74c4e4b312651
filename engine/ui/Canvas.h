#pragma once
// A screen-space canvas: the root of a tree of UI objects drawn over the 3D frame. The
// canvas scales its content from a reference resolution (1280x720) to the screen,
// matching width (0), height (1) or a blend in between. Canvases with a higher sorting
// order draw above (and take presses before) lower ones; equal orders stack in the
// order the canvases were enabled. A canvas inside another canvas is part of it.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace sky {

class Canvas : public Component {
    SKY_TYPE(Canvas, Component)
public:
    int sortingOrder = 0;
    bool scaleWithScreenSize = true;                 // false: one pixel per unit
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;

    float scaleFactor(const glm::vec2& screen) const;
    bool isRootCanvas() const;

    // Enabled root canvases of active objects, bottom first (draw order).
    static std::vector<Canvas*> rootCanvases();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    uint64_t enableSequence_ = 0;
};

}  // namespace sky
