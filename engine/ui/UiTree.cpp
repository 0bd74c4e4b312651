#include "engine/ui/UiTree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace sky {
namespace {
void visit(GameObject& g, const UiFrame& frame, CanvasGroup::Effect effect, std::vector<UiNode>& out) {
    for (auto& c : g.components()) {
        if (auto* cg = dynamic_cast<CanvasGroup*>(c.get()); cg && cg->enabled()) effect = cg->applyTo(effect);
    }
    for (auto& c : g.components()) {
        if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->isActiveAndEnabled()) out.push_back({&g, gr, frame, effect});
    }
    for (size_t i = 0; i < g.childCount(); ++i) {
        GameObject* child = g.child(i);
        if (!child->activeSelf()) continue;
        visit(*child, UiFrame::forChild(frame, child->getComponent<RectTransform>(), child->transform()), effect, out);
    }
}
}  // namespace

void UiTree::collect(Canvas& canvas, const glm::vec2& screen, std::vector<UiNode>& out) {
    if (!canvas.isActiveAndEnabled()) return;
    visit(canvas.gameObject(), UiFrame::forCanvas(screen, canvas.scaleFactor(screen)), {}, out);
}

}  // namespace sky
