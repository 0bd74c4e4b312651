/*
 * Walks a canvas's objects recursively, either to list the graphics to draw or to find the one
 * under a pixel. Both walks start from the same canvas frame and hand a frame and a group effect
 * down from parent to child, so a click is tested against the layout that is drawn. Drawing takes
 * an object before its children; hit testing takes the children first, last to first, and the
 * object itself at the end.
 */
#include "engine/ui/UiTree.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace sky {
namespace {
// Type checks through the registry: much cheaper than dynamic_cast on every component.
bool is(const Component& c, const TypeInfo& t) { return c.type().isA(t); }

RectTransform* rectOf(const GameObject& g) {
    static const TypeInfo& rectType = RectTransform::staticType();
    for (auto& c : g.components())
        if (is(*c, rectType)) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

// Takes the effect by value and feeds it through the enabled groups in component order, so the
// result reaches this object and its descendants but not its siblings.
CanvasGroup::Effect applyGroups(const GameObject& g, CanvasGroup::Effect effect) {
    static const TypeInfo& groupType = CanvasGroup::staticType();
    for (auto& c : g.components())
        if (is(*c, groupType) && c->enabled()) effect = static_cast<const CanvasGroup&>(*c).applyTo(effect);
    return effect;
}

void visit(GameObject& g, const UiFrame& frame, CanvasGroup::Effect effect, std::vector<UiNode>& out) {
    static const TypeInfo& graphicType = Graphic::staticType();
    effect = applyGroups(g, effect);
    for (auto& c : g.components())
        if (is(*c, graphicType) && c->isActiveAndEnabled()) out.push_back({&g, static_cast<Graphic*>(c.get()), frame, effect});
    for (size_t i = 0; i < g.childCount(); ++i) {
        GameObject* child = g.child(i);
        // An inactive child is skipped with its whole subtree.
        if (!child->activeSelf()) continue;
        visit(*child, UiFrame::forChild(frame, rectOf(*child), child->transform()), effect, out);
    }
}
GameObject* hitTest(GameObject& g, const UiFrame& frame, CanvasGroup::Effect effect, const glm::vec2& pixel) {
    static const TypeInfo& graphicType = Graphic::staticType();
    effect = applyGroups(g, effect);
    // Children draw over their parent, later siblings over earlier ones.
    for (size_t i = g.childCount(); i-- > 0;) {
        GameObject* child = g.child(i);
        if (!child->activeSelf()) continue;
        UiFrame f = UiFrame::forChild(frame, rectOf(*child), child->transform());
        if (GameObject* hit = hitTest(*child, f, effect, pixel)) return hit;
    }
    // Tested after the children, because each child works out blocking from its own copy of the
    // effect. Children are also tried without asking whether the pixel lies in the parent's frame,
    // so one that sticks out can still be hit.
    if (!effect.blocksRaycasts) return nullptr;
    for (auto& c : g.components()) {
        if (!is(*c, graphicType) || !c->isActiveAndEnabled()) continue;
        if (static_cast<const Graphic&>(*c).raycastTarget && frame.contains(pixel)) return &g;
    }
    return nullptr;
}
}  // namespace

GameObject* UiTree::raycast(Canvas& canvas, const glm::vec2& screen, const glm::vec2& pixel) {
    if (!canvas.isActiveAndEnabled()) return nullptr;
    return hitTest(canvas.gameObject(), UiFrame::forCanvas(screen, canvas.scaleFactor(screen)), {}, pixel);
}

void UiTree::collect(Canvas& canvas, const glm::vec2& screen, std::vector<UiNode>& out) {
    if (!canvas.isActiveAndEnabled()) return;
    visit(canvas.gameObject(), UiFrame::forCanvas(screen, canvas.scaleFactor(screen)), {}, out);
}

}  // namespace sky
