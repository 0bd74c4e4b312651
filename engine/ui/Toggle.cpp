/*
 * Flips a boolean on a click and shows it through the graphic's fade alpha. setIsOn updates the
 * graphic before the callbacks run and does nothing when the state is unchanged. Enabling and each
 * update sync the graphic again, which covers a field written directly, but without notifying.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace sky {

SKY_REGISTER(Toggle) {
    t.field("isOn", &Toggle::isOn_);
    t.field("graphic", &Toggle::graphic);
    t.field("onValueChanged", &Toggle::onValueChanged);
    t.method("SetIsOn", &Toggle::setIsOn);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    syncGraphic();
    // Callbacks may destroy the toggle or change its listeners, hence the reference tested in the
    // loop and the copied list.
    Ref<Toggle> self(this);
    invokeAll(onValueChanged, describe(), Arg(on));
    auto copy = listeners_;
    for (auto& l : copy) {
        if (!self) return;
        World::guarded(this, "onValueChanged", [&] { l(on); });
    }
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    syncGraphic();
}

void Toggle::addListener(std::function<void(bool)> l) { listeners_.push_back(std::move(l)); }
void Toggle::removeAllListeners() { listeners_.clear(); }

void Toggle::onEnable() {
    Selectable::onEnable();
    syncGraphic();
}

void Toggle::update() {
    Selectable::update();
    syncGraphic();
}

void Toggle::syncGraphic() {
    if (Graphic* g = graphic.get()) g->setFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (isActiveAndEnabled() && isInteractable()) setIsOn(!isOn_);
}

}  // namespace sky
