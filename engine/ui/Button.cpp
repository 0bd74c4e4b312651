/*
 * Turns a click on an active, interactable button into its bindings, then its listeners.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace sky {

SKY_REGISTER(Button) {
    t.field("onClick", &Button::onClick);
}

void Button::addListener(std::function<void()> l) { listeners_.push_back(std::move(l)); }
void Button::removeAllListeners() { listeners_.clear(); }

void Button::press() {
    Ref<Button> self(this);
    invokeAll(onClick, describe());
    // Iterating a copy lets a listener add or clear listeners; self stops the loop once the button
    // is gone.
    auto copy = listeners_;
    for (auto& l : copy) {
        if (!self) return;
        World::guarded(this, "onClick", l);
    }
}

void Button::onPointerClick(const PointerEvent&) {
    if (isActiveAndEnabled() && isInteractable()) press();
}

}  // namespace sky
