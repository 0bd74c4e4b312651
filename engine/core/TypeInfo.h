#pragma once
// Run-time type information of reflected classes (components and data assets): the class
// name, its base, a factory, the fields scene files may set and the methods that scenes,
// UI bindings, sendMessage and scenarios may call by name.
#include <concepts>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Arg.h"

namespace sky {

class Object;
class Component;
class LoadContext;
class SaveContext;

struct FieldInfo {
    std::string name;
    std::string kind;  // for dumps and the inspector: "int", "float", "ref:Transform", ...
    std::function<nlohmann::json(const Object&, SaveContext&)> save;
    std::function<void(Object&, const nlohmann::json&, LoadContext&)> load;
};

struct MethodInfo {
    std::string name;
    ArgKind argKind = ArgKind::None;
    std::function<void(Object&, const Arg&)> call;  // throws ArgError when the argument does not fit
    bool tool = false;  // a designer's operation: the inspector offers it as a button
};

class ArgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The per-frame hooks a component class implements, so the loop calls only those.
enum FrameHook : unsigned { kHookFixedUpdate = 1u, kHookUpdate = 2u, kHookLateUpdate = 4u, kHookStart = 8u };
constexpr unsigned kAllFrameHooks = kHookFixedUpdate | kHookUpdate | kHookLateUpdate | kHookStart;

class TypeInfo {
public:
    TypeInfo(std::string name, const TypeInfo* base);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& name() const { return name_; }
    const TypeInfo* base() const { return base_; }
    // One look-up, not a walk: component searches ask this for every component they pass.
    bool isA(const TypeInfo& other) const {
        return other.chain_.size() <= chain_.size() && chain_[other.chain_.size() - 1] == &other;
    }
    bool isA(std::string_view className) const;
    bool creatable() const { return bool(factory_); }
    std::unique_ptr<Object> create() const { return factory_(); }

    // Own and inherited members; own first.
    const FieldInfo* findField(std::string_view name) const;
    const MethodInfo* findMethod(std::string_view name) const;
    std::vector<const FieldInfo*> allFields() const;  // base first, as declared
    const std::vector<FieldInfo>& ownFields() const { return fields_; }
    const std::vector<MethodInfo>& ownMethods() const { return methods_; }

    // Hooks the class overrides, for objects whose C++ class is exactly this one; any other
    // class reporting this type (one without its own registration) gets every hook.
    unsigned frameHooks(const std::type_info& cppClass) const {
        return cppClass_ && *cppClass_ == cppClass ? frameHooks_ : kAllFrameHooks;
    }
    void setFrameHooks(const std::type_info& cppClass, unsigned hooks) { cppClass_ = &cppClass, frameHooks_ = hooks; }

    void setFactory(std::function<std::unique_ptr<Object>()> f) { factory_ = std::move(f); }
    void addField(FieldInfo f) { fields_.push_back(std::move(f)); }
    void addMethod(MethodInfo m) { methods_.push_back(std::move(m)); }
    void markLastMethodTool() { if (!methods_.empty()) methods_.back().tool = true; }

private:
    std::string name_;
    const TypeInfo* base_;
    std::vector<const TypeInfo*> chain_;  // from the root type down to this one
    std::function<std::unique_ptr<Object>()> factory_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    const std::type_info* cppClass_ = nullptr;
    unsigned frameHooks_ = kAllFrameHooks;
};

// Finds at registration which per-frame hooks a class overrides: a hook it inherits from
// Component untouched has Component's member type. Anything it cannot name (an override
// declared private, an overloaded name) counts as overridden.
struct HookProbe {
    template <class T>
    static unsigned frameHooks() {
        unsigned h = 0;
        if constexpr (!requires { { &T::fixedUpdate } -> std::same_as<void (Component::*)()>; }) h |= kHookFixedUpdate;
        if constexpr (!requires { { &T::update } -> std::same_as<void (Component::*)()>; }) h |= kHookUpdate;
        if constexpr (!requires { { &T::lateUpdate } -> std::same_as<void (Component::*)()>; }) h |= kHookLateUpdate;
        if constexpr (!requires { { &T::start } -> std::same_as<void (Component::*)()>; }) h |= kHookStart;
        return h;
    }
};

class TypeRegistry {
public:
    static TypeInfo& add(std::string name, const TypeInfo* base);
    static const TypeInfo* find(std::string_view name);
    static std::vector<const TypeInfo*> all();
};

}  // namespace sky

// Declares the reflection members of a reflected class; put it first in the class body.
#define SKY_TYPE(Class, BaseClass)                                                   \
public:                                                                              \
    using Base = BaseClass;                                                          \
    static const ::sky::TypeInfo& staticType();                                      \
    const ::sky::TypeInfo& type() const override { return staticType(); }            \
    static void reflect(::sky::TypeBuilder<Class>& t);                               \
                                                                                     \
private:

// Registers a reflected class; put it once in the class's .cpp, followed by the body of
// Class::reflect, e.g. SKY_REGISTER(LoadingScreen) { t.method("LoadLevel", ...); }
#define SKY_REGISTER(Class)                                                          \
    const ::sky::TypeInfo& Class::staticType() {                                     \
        static const ::sky::TypeInfo& info = ::sky::defineType<Class>(#Class);       \
        return info;                                                                 \
    }                                                                                \
    [[maybe_unused]] static const bool skyRegistered_##Class = (Class::staticType(), true); \
    void Class::reflect([[maybe_unused]] ::sky::TypeBuilder<Class>& t)

namespace sky {
template <class T>
class TypeBuilder;
template <class R>
class RecordBuilder;
}  // namespace sky
