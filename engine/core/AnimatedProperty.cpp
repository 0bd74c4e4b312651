/*
 * Keeps one process-wide list of property records and answers lookups by scanning it in
 * registration order, so the first match wins. A clip's short name goes through findShortForm,
 * which needs no component, and componentOn then picks the component on an object that the record
 * accepts.
 */
#include "engine/core/AnimatedProperty.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace sky {
namespace {
// Built on first call, so registrations made during static initialisation find it ready.
std::vector<AnimatedProperty>& table() {
    static std::vector<AnimatedProperty> t;
    return t;
}
}  // namespace

void AnimatedProperty::add(const AnimatedProperty& property) { table().push_back(property); }

// The result points into the vector; a later add may move the records.
const AnimatedProperty* AnimatedProperty::find(const Component& component, std::string_view member) {
    for (const AnimatedProperty& p : table())
        if (member == p.member && p.accepts(component)) return &p;
    return nullptr;
}

const AnimatedProperty* AnimatedProperty::findShortForm(std::string_view property) {
    for (const AnimatedProperty& p : table()) {
        if (!p.shortFormClass) continue;
        std::string_view cls = p.shortFormClass;
        if (property == p.member) return &p;
        // "RectTransform.pivot" has 13 + 1 + 5 = 19 characters; checking the size first keeps the
        // index of the dot in range.
        if (property.size() == cls.size() + 1 + std::string_view(p.member).size() && property.starts_with(cls) &&
            property[cls.size()] == '.' && property.substr(cls.size() + 1) == p.member)
            return &p;
    }
    return nullptr;
}

Component* AnimatedProperty::componentOn(const GameObject& object) const {
    for (auto& c : object.components())
        if (accepts(*c)) return c.get();
    return nullptr;
}

}  // namespace sky
