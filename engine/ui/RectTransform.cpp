/*
 * Finds where a UI rectangle lies by walking up the object's parents, then laying out frames back
 * down from the outermost enabled canvas. The size, position, bounds and hit queries all go
 * through frame(), so they agree with each other, but each call costs a full walk.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"

namespace sky {

SKY_REGISTER(RectTransform) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("sizeDelta", &RectTransform::sizeDelta);
}

Canvas* RectTransform::canvas() const {
    Canvas* root = nullptr;
    // There is no early exit: a canvas found higher up replaces a nested one, and a disabled
    // canvas is passed over.
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

UiFrame RectTransform::frame() const {
    // Self first, then each parent up to the scene root.
    std::vector<const GameObject*> up;
    for (const GameObject* g = &gameObject(); g; g = g->parent()) up.push_back(g);
    int root = -1;  // the outermost enabled canvas
    for (int i = 0; i < (int)up.size(); ++i)
        if (auto* c = up[i]->getComponent<Canvas>(); c && c->enabled()) root = i;

    const glm::vec2 screen = Ui::screenSize();
    UiFrame f;
    int first;
    if (root >= 0) {
        f = UiFrame::forCanvas(screen, up[root]->getComponent<Canvas>()->scaleFactor(screen));
        first = root - 1;
    } else {
        // Not on a canvas: lay out against the whole screen at one pixel per unit.
        f = UiFrame::forCanvas(screen, 1.0f);
        first = (int)up.size() - 1;
    }
    // The list runs from the object to the scene root, so counting down lays out parents before
    // children. For label, panel, canvas the root is 2, and panel then label are applied.
    for (int i = first; i >= 0; --i) f = UiFrame::forChild(f, up[i]->getComponent<RectTransform>(), up[i]->transform());
    return f;
}

void RectTransform::setSize(const glm::vec2& size) {
    glm::vec2 now = frame().size();
    // Adding the difference suits stretched anchors too: at a width of 300 with sizeDelta -20,
    // asking for 250 gives -70.
    sizeDelta += size - now;
}

glm::vec2 RectTransform::screenPosition() const { return frame().screenPoint({0, 0}); }

glm::vec2 RectTransform::screenCenter() const {
    UiFrame f = frame();
    return f.screenPoint((f.min + f.max) * 0.5f);
}

void RectTransform::screenRect(glm::vec2& min, glm::vec2& max) const { frame().screenBounds(min, max); }

bool RectTransform::containsScreenPoint(const glm::vec2& pixel) const { return frame().contains(pixel); }

}  // namespace sky
