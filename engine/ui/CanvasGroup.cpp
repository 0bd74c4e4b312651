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

CanvasGroup::Effect CanvasGroup::effectOn(const GameObject& object) {
    // Collect upwards, apply downwards: a group that ignores its parents resets what lies above.
    std::vector<const CanvasGroup*> groups;
    for (const GameObject* g = &object; g; g = g->parent())
        for (CanvasGroup* cg : g->getComponents<CanvasGroup>())
            if (cg->enabled()) groups.push_back(cg);
    Effect e;
    for (size_t i = groups.size(); i-- > 0;) e = groups[i]->applyTo(e);
    return e;
}

}  // namespace sky
