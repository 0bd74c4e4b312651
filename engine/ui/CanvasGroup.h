#pragma once
// Settings shared by a UI subtree: its opacity, whether its elements react to the
// pointer, and whether they catch presses at all (false lets presses through to what
// lies below). Groups multiply down the tree unless one ignores its parents.
#include "engine/core/Component.h"

namespace sky {

class GameObject;

class CanvasGroup : public Component {
    SKY_TYPE(CanvasGroup, Component)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the enabled groups at and above `object` make of it.
    static Effect effectOn(const GameObject& object);
    // One group's contribution on top of what its parents give (used while walking down).
    Effect applyTo(const Effect& parent) const;
};

}  // namespace sky
