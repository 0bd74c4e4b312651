/*
 * Turns pointer events, the interactable flag and the canvas groups into one state, and drives the
 * target graphic's tint from it. The pointer handlers only adjust counters; the state is worked
 * out afresh when asked for, and each update moves the tint towards that state's colour.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

SKY_ENUM(sky::Transition, "None", "ColorTint")

namespace sky {

void ColorBlock::reflect(RecordBuilder<ColorBlock>& r) {
    r.field("normalColor", &ColorBlock::normalColor);
    r.field("highlightedColor", &ColorBlock::highlightedColor);
    r.field("pressedColor", &ColorBlock::pressedColor);
    r.field("disabledColor", &ColorBlock::disabledColor);
    r.field("colorMultiplier", &ColorBlock::colorMultiplier);
    r.field("fadeDuration", &ColorBlock::fadeDuration);
}

SKY_REGISTER(Selectable) {
    t.field("interactable", &Selectable::interactable);
    t.field("transition", &Selectable::transition);
    t.field("colors", &Selectable::colors);
    t.field("targetGraphic", &Selectable::targetGraphic);
}

bool Selectable::isInteractable() const {
    if (!interactable) return false;
    return CanvasGroup::effectOn(gameObject()).interactable;
}

Selectable::State Selectable::currentState() const {
    // The order is the priority: disabled hides a press, and a press hides a hover. A press still
    // held after the last hovering pointer has left reads as Normal, and as Pressed again once a
    // pointer enters.
    if (!isInteractable()) return State::Disabled;
    if (isPressed()) return State::Pressed;
    if (hoverCount_ > 0) return State::Highlighted;
    return State::Normal;
}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() { applyTint(true); }

void Selectable::onDisable() {
    // A count left above zero would still read as pressed or highlighted on the next enable.
    pressCount_ = 0;
    hoverCount_ = 0;
    pointerInside_ = false;
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) g->setTint(Color::white());
}

void Selectable::update() { applyTint(false); }

Color Selectable::targetTint() const {
    Color c;
    switch (currentState()) {
        case State::Normal: c = colors.normalColor; break;
        case State::Highlighted: c = colors.highlightedColor; break;
        case State::Pressed: c = colors.pressedColor; break;
        case State::Disabled: c = colors.disabledColor; break;
    }
    float m = colors.colorMultiplier;
    // The cap keeps a multiplier above 1 within full colour: 0.7843 x 2 becomes 1.
    return {std::min(c.r * m, 1.0f), std::min(c.g * m, 1.0f), std::min(c.b * m, 1.0f), std::min(c.a * m, 1.0f)};
}

void Selectable::applyTint(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint) return;
    Color target = targetTint();
    if (instant || colors.fadeDuration <= 0.0f) {
        tint_ = target;
    } else {
        // Real time, so menus opened at time scale 0 still fade.
        float k = std::clamp(Time::unscaledDeltaTime() / colors.fadeDuration, 0.0f, 1.0f);
        // k is a share of the distance still left, so the fade slows as it nears the target. With
        // fadeDuration 0.1 and a frame of 0.02 s, k is 0.2, and a channel going from 1 to 0.5
        // passes 0.9, then 0.82.
        auto step = [k](float from, float to) { return from + (to - from) * k; };
        tint_ = {step(tint_.r, target.r), step(tint_.g, target.g), step(tint_.b, target.b), step(tint_.a, target.a)};
    }
    g->setTint(tint_);
}

void Selectable::onPointerDown(const PointerEvent&) {
    ++pressCount_;
    // Set here too, so that a press with no enter before it still reads as pressed.
    pointerInside_ = true;
}

void Selectable::onPointerUp(const PointerEvent&) { pressCount_ = std::max(0, pressCount_ - 1); }

void Selectable::onPointerEnter(const PointerEvent&) {
    ++hoverCount_;
    pointerInside_ = true;
}

void Selectable::onPointerExit(const PointerEvent&) {
    hoverCount_ = std::max(0, hoverCount_ - 1);
    pointerInside_ = hoverCount_ > 0;
}

}  // namespace sky
