#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/Reflect.h"

namespace sky {

SKY_REGISTER(CanvasGroup) {
    t.field("alpha", &CanvasGroup::alpha);
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::applyTo(const Effect& parent) const {
    Effect base = ignoreParentGroups ? Effect{} : parent;
    return {base.alpha * std::clamp(alpha, 0.0f, 1.0f), base.interactable && interactable,
            base.blocksRaycasts && blocksRaycasts};
}

// Applied from the top down, each object's groups last first: a group that ignores its
// parents resets what lies above. Asked by every selectable each frame, so no lists.
CanvasGroup::Effect CanvasGroup::effectOn(const GameObject& object) {
    Effect e = object.parent() ? effectOn(*object.parent()) : Effect{};
    const auto& comps = object.components();
    for (size_t i = comps.size(); i-- > 0;)
        if (auto* cg = componentAs<CanvasGroup>(comps[i].get()); cg && cg->enabled()) e = cg->applyTo(e);
    return e;
}

}  // namespace sky
