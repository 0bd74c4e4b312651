/*
 * Holds a value, shows it through the anchors of the fill and handle, and changes it on presses
 * and drags. Pointer input becomes a 0..1 fraction in setFromPointer and then passes through
 * setNormalizedValue to setValue, which clamps, moves the visuals and notifies on a change. Since
 * the field can also be written directly, reads clamp it again and each update repeats the visual
 * sync, without notifying.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

SKY_ENUM(sky::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")

namespace sky {

SKY_REGISTER(Slider) {
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    t.field("direction", &Slider::direction);
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("value", &Slider::value_);
    t.field("onValueChanged", &Slider::onValueChanged);
    t.method("SetValue", &Slider::setValue);
}

namespace {
bool vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

float Slider::clampValue(float v) const {
    // Sorted because std::clamp needs its lower bound first, while content may give minValue above
    // maxValue.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp unchanged, so it becomes the low bound, as do both
    // infinities.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const { return clampValue(value_); }

float Slider::normalizedValue() const {
    // An empty range reads as 0 instead of dividing by zero. A reversed one works: from 10 to 0, a
    // value of 4 gives -6 / -10 = 0.6.
    if (std::fabs(maxValue - minValue) < 1e-9f) return 0.0f;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::setValue(float v) {
    // The old value is read clamped, so with a range of 0..1 and a raw field of 5, setting 1 does
    // not notify.
    float before = value();
    value_ = clampValue(v);
    syncVisuals();
    if (value_ != before) notify();
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    syncVisuals();
}

void Slider::addListener(std::function<void(float)> l) { listeners_.push_back(std::move(l)); }
void Slider::removeAllListeners() { listeners_.clear(); }

void Slider::notify() {
    // A callback may destroy the slider, so the reference is tested before each listener. The list
    // is copied so that callbacks can add or remove listeners during the loop.
    Ref<Slider> self(this);
    const float v = value_;
    invokeAll(onValueChanged, describe(), Arg(v));
    auto copy = listeners_;
    for (auto& l : copy) {
        if (!self) return;
        World::guarded(this, "onValueChanged", [&] { l(v); });
    }
}

void Slider::onEnable() {
    Selectable::onEnable();
    value_ = clampValue(value_);
    syncVisuals();
}

void Slider::update() {
    Selectable::update();
    syncVisuals();  // content and scenarios may write the value field directly
}

void Slider::syncVisuals() {
    const int axis = vertical(direction) ? 1 : 0;
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        // A filled image spans the whole axis and is cut by its fill amount; other fills change
        // their anchors. At n = 0.3 a reversed fill runs from 0.7 to 1.
        if (auto* img = fill->getComponent<Image>(); img && img->imageType == ImageType::Filled) {
            img->setFillAmount(n);
            fill->anchorMin[axis] = 0.0f;
            fill->anchorMax[axis] = 1.0f;
        } else if (reversed(direction)) {
            fill->anchorMin[axis] = 1.0f - n;
            fill->anchorMax[axis] = 1.0f;
        } else {
            fill->anchorMin[axis] = 0.0f;
            fill->anchorMax[axis] = n;
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed(direction) ? 1.0f - n : n;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    setFromPointer(e.position, true);
}

void Slider::onDrag(const PointerEvent& e) { setFromPointer(e.position, false); }

void Slider::setFromPointer(const glm::vec2& screen, bool pressed) {
    if (!isInteractable()) return;
    // The area the handle (or the fill) moves in; the slider itself when it has neither.
    const RectTransform* area = nullptr;
    // The parent is measured because the handle and fill themselves move with the value.
    if (RectTransform* h = handleRect.get(); h && h->gameObject().parent()) area = h->gameObject().parent()->getComponent<RectTransform>();
    if (!area)
        if (RectTransform* f = fillRect.get(); f && f->gameObject().parent()) area = f->gameObject().parent()->getComponent<RectTransform>();
    if (!area) area = getComponent<RectTransform>();
    if (!area) return;

    const int axis = vertical(direction) ? 1 : 0;
    UiFrame frame = area->frame();
    glm::vec2 local;
    if (!frame.localPoint(screen, local)) return;
    if (pressed) {
        // Keeps a grabbed handle from jumping: caught 5 units past its centre, it stays 5 behind
        // the pointer in later drags. A press elsewhere leaves the offset at 0, so the handle
        // centres on the pointer.
        grabOffset_ = 0.0f;
        if (RectTransform* h = handleRect.get(); h && h->containsScreenPoint(screen)) {
            glm::vec2 centre;
            if (frame.localPoint(h->screenCenter(), centre)) grabOffset_ = local[axis] - centre[axis];
        }
    }
    float length = frame.max[axis] - frame.min[axis];
    if (length <= 0.0f) return;
    // On a track from -100 to 100 with no grab offset, a pointer at 50 gives 0.75, or 0.25 once
    // reversed.
    float t = std::clamp((local[axis] - grabOffset_ - frame.min[axis]) / length, 0.0f, 1.0f);
    if (reversed(direction)) t = 1.0f - t;
    setNormalizedValue(t);
}

}  // namespace sky
