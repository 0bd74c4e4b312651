/*
 * Keeps one record per reflected class in a map sorted by name. Registration calls add, which
 * returns a mutable reference for the caller to fill; find and all later hand out const pointers
 * to the same records. Member look-ups start at the type itself and climb through its bases, so an
 * own member hides an inherited one of the same name.
 */
#include "engine/core/TypeInfo.h"

#include <map>
#include <stdexcept>

#include "engine/core/Object.h"

namespace sky {
namespace {
// Created on first use, because classes register themselves from static initialisers whose order
// across source files is not fixed.
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& registry() {
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> r;
    return r;
}
}  // namespace

TypeInfo::TypeInfo(std::string name, const TypeInfo* base) : name_(std::move(name)), base_(base) {
    // A root type R gives {R} and a type D derived from it {R, D}; the header's isA relies on each
    // type sitting at index chain size minus one.
    if (base) chain_ = base->chain_;
    chain_.push_back(this);
}

bool TypeInfo::isA(std::string_view className) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t->name_ == className) return true;
    return false;
}

const FieldInfo* TypeInfo::findField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& f : t->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->methods_)
            if (m.name == name) return &m;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base_) chain.insert(chain.begin(), t);
    std::vector<const FieldInfo*> out;
    for (const TypeInfo* t : chain)
        for (const auto& f : t->fields_) out.push_back(&f);
    return out;
}

TypeInfo& TypeRegistry::add(std::string name, const TypeInfo* base) {
    auto& r = registry();
    if (r.count(name)) throw std::logic_error("type registered twice: " + name);
    auto info = std::make_unique<TypeInfo>(name, base);
    TypeInfo& ref = *info;
    r.emplace(std::move(name), std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    auto& r = registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::all() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : registry()) out.push_back(t.get());
    return out;
}

}  // namespace sky
