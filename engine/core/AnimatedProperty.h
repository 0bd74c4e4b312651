#pragma once
// Properties that animation clips drive directly instead of through a reflected field: a
// RectTransform's anchors, a canvas group's alpha, a graphic's colour, an image's fill.
// The layer that owns the component registers them at load time; animation looks them up
// by the member name a clip writes ("Image.fillAmount", or "anchoredPosition" alone where
// `shortForm` allows), so it needs no knowledge of that layer.
#include <string>
#include <string_view>

namespace sky {

class Component;
class GameObject;

struct AnimatedProperty {
    const char* member;                              // "alpha", "anchoredPosition"
    const char* shortFormClass;                      // set when the member may be written alone: "RectTransform"
    int width;                                       // channels, 1..4
    bool (*accepts)(const Component&);               // the component is of the owning type
    void (*get)(const Component&, float* out);       // width() floats
    void (*set)(Component&, const float* in);

    static void add(const AnimatedProperty& property);
    // The property `member` of `component`, or null.
    static const AnimatedProperty* find(const Component& component, std::string_view member);
    // A property written without its class ("pivot" or "RectTransform.pivot"), or null.
    static const AnimatedProperty* findShortForm(std::string_view property);
    // The first component of `object` the property applies to, or null.
    Component* componentOn(const GameObject& object) const;
};

}  // namespace sky
