#pragma once
// The base of the pressable elements (Button, Slider, Toggle): an interactable flag, and
// a colour tint of its target graphic that follows its state (normal, highlighted under
// the mouse, pressed, disabled), fading over fadeDuration seconds of real time.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvent.h"

namespace sky {

class Graphic;
template <class R>
class RecordBuilder;

enum class Transition { None, ColorTint };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
    static void reflect(RecordBuilder<ColorBlock>& r);
};

class Selectable : public Component, public PointerHandler {
    SKY_TYPE(Selectable, Component)
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // defaults to the graphic on this object

    // Its own flag and the canvas groups above it.
    bool isInteractable() const;
    State currentState() const;
    bool isPressed() const { return pressCount_ > 0 && pointerInside_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerEnter(const PointerEvent& e) override;
    void onPointerExit(const PointerEvent& e) override;
    bool acceptsPointer() const override { return isInteractable(); }

protected:
    Color targetTint() const;
    void applyTint(bool instant);

private:
    int pressCount_ = 0;          // pointers holding it down
    bool pointerInside_ = false;  // some pointer is over it
    int hoverCount_ = 0;
    Color tint_ = Color::white();
};

}  // namespace sky
