// The UI properties animation clips drive directly: a RectTransform's layout vectors (also
// written without the class name), a canvas group's alpha, a graphic's colour and an
// image's fill (kept within 0..1 as Image::setFillAmount does).
#include "engine/core/AnimatedProperty.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sky {
namespace {
// The type test that goes with each property. The getters and setters below use static_cast
// without checking, so they may only be given components for which this returned true. Derived
// classes pass too, which lets one "color" entry serve each kind of Graphic.
template <class T>
bool isA(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
}

// The member is a template argument rather than a captured value, so the lambdas capture nothing
// and each vector gets its own pair. The 2 is the number of floats that both read or write: x,
// then y.
template <glm::vec2 RectTransform::*Member>
AnimatedProperty rectVector(const char* name) {
    return {name, "RectTransform", 2, isA<RectTransform>,
            [](const Component& c, float* out) {
                const glm::vec2& v = static_cast<const RectTransform&>(c).*Member;
                out[0] = v.x, out[1] = v.y;
            },
            [](Component& c, const float* in) { static_cast<RectTransform&>(c).*Member = {in[0], in[1]}; }};
}

// The initialiser does the registering during static initialisation; the bool exists only to give
// it something to initialise.
[[maybe_unused]] const bool registered = [] {
    AnimatedProperty::add(rectVector<&RectTransform::anchoredPosition>("anchoredPosition"));
    AnimatedProperty::add(rectVector<&RectTransform::sizeDelta>("sizeDelta"));
    AnimatedProperty::add(rectVector<&RectTransform::anchorMin>("anchorMin"));
    AnimatedProperty::add(rectVector<&RectTransform::anchorMax>("anchorMax"));
    AnimatedProperty::add(rectVector<&RectTransform::pivot>("pivot"));
    AnimatedProperty::add({"alpha", nullptr, 1, isA<CanvasGroup>,
                           [](const Component& c, float* out) { out[0] = static_cast<const CanvasGroup&>(c).alpha; },
                           [](Component& c, const float* in) { static_cast<CanvasGroup&>(c).alpha = in[0]; }});
    // Four floats in the order r, g, b, a; getter and setter must agree on it.
    AnimatedProperty::add({"color", nullptr, 4, isA<Graphic>,
                           [](const Component& c, float* out) {
                               Color k = static_cast<const Graphic&>(c).color;
                               out[0] = k.r, out[1] = k.g, out[2] = k.b, out[3] = k.a;
                           },
                           [](Component& c, const float* in) {
                               static_cast<Graphic&>(c).color = {in[0], in[1], in[2], in[3]};
                           }});
    // Uses the accessors instead of a plain field as above, so a curve that overshoots is limited
    // by setFillAmount.
    AnimatedProperty::add({"fillAmount", nullptr, 1, isA<Image>,
                           [](const Component& c, float* out) { out[0] = static_cast<const Image&>(c).fillAmount(); },
                           [](Component& c, const float* in) { static_cast<Image&>(c).setFillAmount(in[0]); }});
    return true;
}();
}  // namespace
}  // namespace sky
