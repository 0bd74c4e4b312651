#pragma once
// A value between minValue and maxValue (0..1 by default), optionally whole numbers, set
// by pressing and dragging along it. The fill rectangle stretches to the value and the
// handle moves with it. Changing the value calls onValueChanged with the new value (as a
// float) unless a binding carries its own literal argument.
#include <functional>
#include <vector>

#include "engine/core/MethodBinding.h"
#include "engine/ui/Selectable.h"

namespace sky {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
    SKY_TYPE(Slider, Selectable)
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    std::vector<MethodBinding> onValueChanged;

    float value() const;
    void setValue(float v);                 // clamps, rounds, notifies when it changed
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void addListener(std::function<void(float)> listener);
    void removeAllListeners();

    void onEnable() override;
    void update() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

private:
    float clampValue(float v) const;
    void syncVisuals();
    void setFromPointer(const glm::vec2& screen, bool pressed);
    void notify();

    float value_ = 0.0f;
    float grabOffset_ = 0.0f;  // where on the handle it was grabbed, along the slider
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace sky
