/*
 * Maps C++ members to named, type-erased entries at registration time. FieldCodec<T> is picked by
 * a member's type and does the JSON work; TypeBuilder wraps it in lambdas stored in a TypeInfo,
 * and RecordBuilder does the same for plain structs in a list of RecordField. Containers and
 * records call the codecs of their parts, so nested values need no extra code. Loading passes one
 * LoadContext down the whole way, and KeyScope objects extend its key path at each level so that
 * an error names the exact spot. Methods go through argTo(), which converts an Arg to the
 * parameter type.
 */
#pragma once
// Registration of fields and methods, and the codecs that read and write field values as
// JSON. Include it in a component's .cpp (not in headers): it brings the full JSON library.
//
//   SKY_REGISTER(LoadingScreen) {
//       t.field("progressSlider", &LoadingScreen::progressSlider);
//       t.method("LoadLevel", &LoadingScreen::LoadLevel);
//   }
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeInfo.h"

namespace sky {

using json = nlohmann::json;

// ---- enums: SKY_ENUM(RewardType, "None", "Revive", ...) names values 0, 1, ... ----
template <class E>
struct EnumNames {
    // Without SKY_ENUM the name list is empty, which makes enumFromJson() accept any whole number
    // an int holds and makes saving write plain numbers.
    static constexpr bool defined = false;
    static std::vector<std::string> names() { return {}; }
};

// ---- plain records: a struct with `static void reflect(RecordBuilder<R>& r)` ----
template <class R>
class RecordBuilder;

// One type-erased field. The void pointers must point at the record type whose reflect() made the
// entry, because the stored lambdas cast them back unchecked.
struct RecordField {
    std::string name;
    std::function<json(const void*, SaveContext&)> save;
    std::function<void(void*, const json&, LoadContext&)> load;
    bool required = false;  // a missing key is an error, not the default
};

// A record's JSON object: every key must be a field (a typo is an error, not a silent
// default), each is read under its key path, and required fields must be present.
void loadRecord(const std::vector<RecordField>& fields, void* record, const json& j, LoadContext& ctx);
json saveRecord(const std::vector<RecordField>& fields, const void* record, SaveContext& ctx);

// Declared ahead of its definition because the record codec uses it before RecordBuilder is
// complete.
template <class R>
const std::vector<RecordField>& recordFields();

// Detects a record by whether R::reflect can be called with a RecordBuilder<R>&. When that
// expression is ill-formed, the specialisation below drops out and this false case remains.
template <class R, class = void>
struct IsRecord : std::false_type {};
template <class R>
struct IsRecord<R, std::void_t<decltype(R::reflect(std::declval<RecordBuilder<R>&>()))>> : std::true_type {};

// Resolution helpers implemented in Reflect.cpp.
Object* resolveRef(const json& j, LoadContext& ctx);
json saveRef(const Object* target, SaveContext& ctx);
std::shared_ptr<Asset> loadAssetValue(const char* kind, const json& j, LoadContext& ctx);
json saveAssetValue(const std::shared_ptr<Asset>& asset, SaveContext& ctx);
GameObject* asGameObject(Object* o);
int enumFromJson(const json& j, const std::vector<std::string>& names, LoadContext& ctx);
float jsonNumber(const json& j, LoadContext& ctx);  // refuses numbers a float cannot hold
int jsonInt(const json& j, LoadContext& ctx);       // refuses numbers an int cannot hold

// Left undefined on purpose of the lookup: a member type without a specialisation below fails to
// compile. Each specialisation supplies kind(), save() and load().
template <class T, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static const char* kind() { return "bool"; }
    static json save(const bool& v, SaveContext&) { return v; }
    // Numbers are accepted too: 0 is false and anything else is true.
    static void load(bool& v, const json& j, LoadContext& ctx) {
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number()) v = j.get<double>() != 0;
        else ctx.failGot("expected true or false", j);
    }
};
template <>
struct FieldCodec<int> {
    static const char* kind() { return "int"; }
    static json save(const int& v, SaveContext&) { return v; }
    static void load(int& v, const json& j, LoadContext& ctx) { v = jsonInt(j, ctx); }
};
template <>
struct FieldCodec<float> {
    static const char* kind() { return "float"; }
    static json save(const float& v, SaveContext&) { return v; }
    static void load(float& v, const json& j, LoadContext& ctx) { v = jsonNumber(j, ctx); }
};
// Settings that need more than a float holds (seconds, amounts); numbers only.
template <>
struct FieldCodec<double> {
    static const char* kind() { return "double"; }
    static json save(const double& v, SaveContext&) { return v; }
    static void load(double& v, const json& j, LoadContext& ctx) {
        // Unlike the float codec this refuses true and false, and it applies no range check.
        if (!j.is_number()) ctx.failGot("expected a number", j);
        v = j.get<double>();
    }
};
template <>
struct FieldCodec<std::string> {
    static const char* kind() { return "string"; }
    static json save(const std::string& v, SaveContext&) { return v; }
    // Null empties the text, so a field can be reset explicitly; leaving the key out would keep
    // its current value.
    static void load(std::string& v, const json& j, LoadContext& ctx) {
        if (j.is_string()) v = j.get<std::string>();
        else if (j.is_null()) v.clear();
        else ctx.failGot("expected a string", j);
    }
};
// Shared load and save for the three glm vector types below, which add only their kind.
template <int N>
struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static json save(const V& v, SaveContext&) {
        json a = json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void load(V& v, const json& j, LoadContext& ctx) {
        // The length must match exactly: two or four numbers for a vec3 are an error, not padded
        // or cut.
        if (!j.is_array() || (int)j.size() != N) ctx.failGot("expected an array of " + std::to_string(N) + " numbers", j);
        for (int i = 0; i < N; ++i) {
            // Puts the index into the path, so a bad second number is reported at [1].
            KeyScope at(ctx, (size_t)i);
            v[i] = jsonNumber(j[i], ctx);
        }
    }
};
template <> struct FieldCodec<glm::vec2> : VecCodec<2> { static const char* kind() { return "vec2"; } };
template <> struct FieldCodec<glm::vec3> : VecCodec<3> { static const char* kind() { return "vec3"; } };
template <> struct FieldCodec<glm::vec4> : VecCodec<4> { static const char* kind() { return "vec4"; } };
template <>
struct FieldCodec<glm::quat> {
    static const char* kind() { return "quat"; }
    // Written in the order the four-number form of load() expects. Saving as a quaternion avoids a
    // trip through Euler angles.
    static json save(const glm::quat& q, SaveContext&) { return json::array({q.x, q.y, q.z, q.w}); }
    static void load(glm::quat& q, const json& j, LoadContext& ctx);  // [x,y,z,w] or Euler [x,y,z]
};
template <>
struct FieldCodec<Color> {
    static const char* kind() { return "color"; }
    static json save(const Color& c, SaveContext&) { return json::array({c.r, c.g, c.b, c.a}); }
    static void load(Color& c, const json& j, LoadContext& ctx);  // [r,g,b(,a)] or "#rrggbb(aa)"
};
// Saves the name where the value has one and the bare number otherwise; enumFromJson() reads both
// forms.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* kind() { return "enum"; }
    // With names "None" and "Revive", value 1 is written as "Revive", while value 5 has no name
    // and is written as 5.
    static json save(const E& v, SaveContext&) {
        auto names = EnumNames<E>::names();
        int i = (int)v;
        if (i >= 0 && i < (int)names.size()) return names[i];
        return i;
    }
    static void load(E& v, const json& j, LoadContext& ctx) { v = (E)enumFromJson(j, EnumNames<E>::names(), ctx); }
};
// Reads the target through resolveRef() and fits it to T. The branches are compile-time, so a
// Ref<GameObject> never asks for a component and other object types need an exact dynamic_cast
// match.
template <class T>
struct FieldCodec<Ref<T>> {
    static const char* kind() { return "ref"; }
    static json save(const Ref<T>& r, SaveContext& ctx) { return saveRef(r.get(), ctx); }
    static void load(Ref<T>& r, const json& j, LoadContext& ctx) {
        Object* o = resolveRef(j, ctx);
        if (!o) { r = nullptr; return; }
        if constexpr (std::is_same_v<T, GameObject>) {
            // A reference to a component is accepted here and yields the object that owns it.
            r = asGameObject(o);
        } else if constexpr (std::is_base_of_v<Component, T>) {
            // A direct hit keeps the very component that was referenced, which matters when an
            // object has several of one type. Otherwise the reference names the object or another
            // of its components, and getComponent() supplies the T.
            if (auto* t = dynamic_cast<T*>(o)) { r = t; return; }
            GameObject* g = asGameObject(o);
            T* t = g ? g->getComponent<T>() : nullptr;
            if (!t) ctx.fail("the referenced object " + (g ? g->path() : std::string("?")) + " has no " + T::staticType().name());
            r = t;
        } else {
            auto* t = dynamic_cast<T*>(o);
            if (!t) ctx.fail("the reference points at an object of the wrong kind");
            r = t;
        }
    }
};
// Loads by the kind string of A and then checks the real type, because the asset comes back as the
// base class and an "assetIndex" entry is not looked up by kind at all.
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static const char* kind() { return "asset"; }
    static json save(const std::shared_ptr<A>& a, SaveContext& ctx) { return saveAssetValue(a, ctx); }
    static void load(std::shared_ptr<A>& a, const json& j, LoadContext& ctx) {
        auto base = loadAssetValue(A::kAssetKind, j, ctx);
        if (!base) { a.reset(); return; }
        a = std::dynamic_pointer_cast<A>(base);
        if (!a) ctx.fail(std::string("the asset is not a ") + A::kAssetKind);
    }
};
// Elements go through their own codec, so vectors of records, references or further vectors work
// as well. Null is read as an empty list.
template <class X>
struct FieldCodec<std::vector<X>> {
    static const char* kind() { return "array"; }
    static json save(const std::vector<X>& v, SaveContext& ctx) {
        json a = json::array();
        for (const auto& x : v) a.push_back(FieldCodec<X>::save(x, ctx));
        return a;
    }
    static void load(std::vector<X>& v, const json& j, LoadContext& ctx) {
        if (j.is_null()) { v.clear(); return; }
        if (!j.is_array()) ctx.failGot("expected an array", j);
        // Cleared before resizing so that every element starts from its default; otherwise a
        // record element would keep old values for keys the new JSON omits.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Lives for one turn of the loop, so each element's errors carry its own index and the
            // next one starts from the list's path again.
            KeyScope at(ctx, i);
            FieldCodec<X>::load(v[i], j[i], ctx);
        }
    }
};
// An object of named values, kept in key order: {"a": "1", "b": "2"}.
template <class X>
struct FieldCodec<std::vector<std::pair<std::string, X>>> {
    static const char* kind() { return "map"; }
    static json save(const std::vector<std::pair<std::string, X>>& v, SaveContext& ctx) {
        json o = json::object();
        // If the list holds a name twice, the later value replaces the earlier one in the JSON
        // object.
        for (const auto& [k, x] : v) o[k] = FieldCodec<X>::save(x, ctx);
        return o;
    }
    static void load(std::vector<std::pair<std::string, X>>& v, const json& j, LoadContext& ctx) {
        if (j.is_null()) { v.clear(); return; }
        if (!j.is_object()) ctx.failGot("expected an object", j);
        v.clear();
        // The default nlohmann object is sorted by key, so {"b": 1, "a": 2} is stored with "a"
        // first, whatever the order in the text.
        for (auto it = j.begin(); it != j.end(); ++it) {
            KeyScope at(ctx, it.key());
            // Each value starts from its default, so a record used as a value gets its own
            // defaults for absent keys.
            X x{};
            FieldCodec<X>::load(x, it.value(), ctx);
            v.emplace_back(it.key(), std::move(x));
        }
    }
};
// Makes any struct with a suitable reflect() usable as a field, list element or map value, through
// the cached list from recordFields().
template <class R>
struct FieldCodec<R, std::enable_if_t<IsRecord<R>::value>> {
    static const char* kind() { return "record"; }
    static json save(const R& r, SaveContext& ctx) { return saveRecord(recordFields<R>(), &r, ctx); }
    static void load(R& r, const json& j, LoadContext& ctx) { loadRecord(recordFields<R>(), &r, j, ctx); }
};

// A record lists its keys once; ContentReader.h reads a whole document into one.
//   struct Network {
//       std::string name;
//       double weight = 1;
//       static void reflect(RecordBuilder<Network>& r) {
//           r.field("name", &Network::name).required();
//           r.field("weight", &Network::weight, [](double w) { return w > 0 ? "" : std::string("a weight above 0"); });
//       }
//   };
template <class R>
class RecordBuilder {
public:
    // Keeps a reference to the caller's vector, which must outlive the builder. The lambdas stored
    // in it capture member pointers, not the builder.
    explicit RecordBuilder(std::vector<RecordField>& out) : out_(out) {}
    template <class M>
    RecordBuilder& field(const char* name, M R::*member) {
        out_.push_back({name, saver(member),
                        [member](void* p, const json& j, LoadContext& ctx) { FieldCodec<M>::load(static_cast<R*>(p)->*member, j, ctx); }});
        return *this;
    }
    // `check(value)` returns "" when the value is fine, else what it should be ("a number
    // of seconds, 0 or more"). On an array field a check that takes one element checks
    // each, so the error names the index.
    template <class M, class Check>
    RecordBuilder& field(const char* name, M R::*member, Check check) {
        // The check sees the converted value, not the JSON, so it runs after the codec. The member
        // has therefore already been overwritten when a refusal is thrown.
        out_.push_back({name, saver(member), [member, check](void* p, const json& j, LoadContext& ctx) {
                            M& v = static_cast<R*>(p)->*member;
                            FieldCodec<M>::load(v, j, ctx);
                            // A check that can take the whole field wins, even for a list. For a
                            // std::vector<double>, a check on double takes the other branch and
                            // runs once per element.
                            if constexpr (std::is_invocable_v<Check, const M&>) {
                                std::string bad = check(v);
                                if (!bad.empty()) ctx.failGot("expected " + bad, j);
                            } else {
                                for (size_t i = 0; i < v.size(); ++i) {
                                    std::string bad = check(v[i]);
                                    if (bad.empty()) continue;
                                    KeyScope at(ctx, i);
                                    // Indexing j is fine here because v has elements only when j
                                    // was an array; a null j leaves v empty and the loop does not
                                    // run.
                                    ctx.failGot("expected " + bad, j[i]);
                                }
                            }
                        }});
        return *this;
    }
    // A bool written as one of two words: "loads": "fail" | "succeed".
    RecordBuilder& flag(const char* name, bool R::*member, std::string yes, std::string no) {
        // The words must match exactly, and JSON true or false is refused, so the file keeps to
        // one spelling.
        out_.push_back({name,
                        [member, yes, no](const void* p, SaveContext&) { return json(static_cast<const R*>(p)->*member ? yes : no); },
                        [member, yes, no](void* p, const json& j, LoadContext& ctx) {
                            if (j.is_string() && j.get<std::string>() == yes) static_cast<R*>(p)->*member = true;
                            else if (j.is_string() && j.get<std::string>() == no) static_cast<R*>(p)->*member = false;
                            else ctx.failGot("expected \"" + yes + "\" or \"" + no + "\"", j);
                        }});
        return *this;
    }
    // A nested object whose keys fill fields of this same record: {"social": {"initDelay": 0}}.
    template <class Fill>
    RecordBuilder& section(const char* name, Fill fill) {
        // Shared because the save and load lambdas both need the list after this call returns, and
        // std::function may copy them. The fill callback runs once, here, while the entries are
        // used on every load and save.
        auto fields = std::make_shared<std::vector<RecordField>>();
        RecordBuilder inner(*fields);
        fill(inner);
        // The same record pointer is handed on, so nested keys fill members of the outer struct;
        // only the key path gets deeper.
        out_.push_back({name, [fields](const void* p, SaveContext& ctx) { return saveRecord(*fields, p, ctx); },
                        [fields](void* p, const json& j, LoadContext& ctx) { loadRecord(*fields, p, j, ctx); }});
        return *this;
    }
    // The field declared last must be present.
    RecordBuilder& required() {
        // Acts on the last entry, so it must directly follow the field it is meant for and needs
        // at least one declared. After section() it makes the whole nested object required.
        out_.back().required = true;
        return *this;
    }

private:
    template <class M>
    static std::function<json(const void*, SaveContext&)> saver(M R::*member) {
        // Casts back to const R, the type the pointer had before it was erased.
        return [member](const void* p, SaveContext& ctx) { return FieldCodec<M>::save(static_cast<const R*>(p)->*member, ctx); };
    }
    std::vector<RecordField>& out_;
};

template <class R>
const std::vector<RecordField>& recordFields() {
    // Built on the first call and kept for the life of the program, so reflect() runs once per
    // record type and returned references stay valid. C++ makes the initialisation of a local
    // static thread-safe.
    static const std::vector<RecordField> fields = [] {
        std::vector<RecordField> f;
        RecordBuilder<R> b(f);
        R::reflect(b);
        return f;
    }();
    return fields;
}

// ---- method arguments ----
template <class P>
P argTo(const Arg& a);

// Adds T's fields and methods to its TypeInfo. The stored lambdas cast Object to T without a
// check, so an entry must be used only on objects of type T or derived from it.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // C is deduced from the member pointer and may be a base of T, so a type can register members
    // it inherits; the assertion rejects a member of an unrelated class.
    template <class C, class M>
    TypeBuilder& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.addField({name, FieldCodec<M>::kind(),
                        [member](const Object& o, SaveContext& ctx) { return FieldCodec<M>::save(static_cast<const T&>(o).*member, ctx); },
                        [member](Object& o, const json& j, LoadContext& ctx) { FieldCodec<M>::load(static_cast<T&>(o).*member, j, ctx); }});
        return *this;
    }

    template <class C, class R>
    TypeBuilder& method(const char* name, R (C::*fn)()) {
        // The Arg is ignored and the result is dropped, whatever type R is.
        info_.addMethod({name, ArgKind::None, [fn](Object& o, const Arg&) { (static_cast<T&>(o).*fn)(); }});
        return *this;
    }
    // A designer's operation without an argument: callable by name, and a button in the inspector.
    template <class C, class R>
    TypeBuilder& tool(const char* name, R (C::*fn)()) {
        // Must come first, because markLastMethodTool() applies to the method added last.
        method(name, fn);
        info_.markLastMethodTool();
        return *this;
    }
    template <class C, class R, class P>
    TypeBuilder& method(const char* name, R (C::*fn)(P)) {
        using Plain = std::remove_cvref_t<P>;
        // A parameter such as const std::string& is reduced to std::string for the conversion. The
        // conversion comes before the call, so an ArgError leaves the method unrun.
        info_.addMethod({name, kindOf<Plain>(), [fn](Object& o, const Arg& a) { (static_cast<T&>(o).*fn)(argTo<Plain>(a)); }});
        return *this;
    }

private:
    template <class P>
    static ArgKind kindOf() {
        // Bool is itself an integral type, so it has to be tested before the integral case or it
        // would be listed as Int.
        if constexpr (std::is_same_v<P, bool>) return ArgKind::Bool;
        else if constexpr (std::is_enum_v<P>) return ArgKind::Enum;
        else if constexpr (std::is_integral_v<P>) return ArgKind::Int;
        else if constexpr (std::is_floating_point_v<P>) return ArgKind::Float;
        else if constexpr (std::is_same_v<P, std::string>) return ArgKind::String;
        else if constexpr (std::is_same_v<P, GameObject*> || std::is_same_v<P, Ref<GameObject>>) return ArgKind::Object;
        else return ArgKind::Component;
    }
    TypeInfo& info_;
};

// Argument conversions (throw ArgError when the argument cannot be read as P).
int argToInt(const Arg& a);
float argToFloat(const Arg& a);
bool argToBool(const Arg& a);
std::string argToString(const Arg& a);
GameObject* argToObject(const Arg& a);
Component* argToComponent(const Arg& a);
int argToEnum(const Arg& a, const std::vector<std::string>& names);

// Picks the conversion from the parameter type at compile time. Bool comes before the integral
// case for the same reason as in kindOf(), and object pointers come before the general pointer
// case, which expects a component class.
template <class P>
P argTo(const Arg& a) {
    if constexpr (std::is_same_v<P, bool>) return argToBool(a);
    else if constexpr (std::is_enum_v<P>) return (P)argToEnum(a, EnumNames<P>::names());
    else if constexpr (std::is_integral_v<P>) return (P)argToInt(a);
    else if constexpr (std::is_floating_point_v<P>) return (P)argToFloat(a);
    else if constexpr (std::is_same_v<P, std::string>) return argToString(a);
    else if constexpr (std::is_same_v<P, GameObject*>) return argToObject(a);
    else if constexpr (std::is_same_v<P, Ref<GameObject>>) return Ref<GameObject>(argToObject(a));
    else if constexpr (std::is_pointer_v<P>) {
        using C = std::remove_pointer_t<P>;
        // Null stays null. Otherwise the component itself is used if it fits, else one of type C
        // on the same object. An object passed as argument arrives as its transform, so this
        // second step is what finds its other components.
        Component* c = argToComponent(a);
        if (!c) return nullptr;
        if (auto* t = dynamic_cast<C*>(c)) return t;
        if (auto* t = c->gameObject().template getComponent<C>()) return t;
        throw ArgError(std::string("expected a ") + C::staticType().name());
    } else {
        // The condition depends on P, so it fires only when an unsupported type is really used; a
        // plain false could break the build for every type. It also covers types that kindOf()
        // would label as Component.
        static_assert(sizeof(P) == 0, "unsupported method argument type");
    }
}

// Registers T under its name together with its base type, which is obtained through staticType()
// while the arguments are evaluated. T must supply Base and a static reflect(), which runs last
// and fills the new entry.
template <class T>
const TypeInfo& defineType(const char* name) {
    // Held by reference, so the factory, hooks and members below are added to the registry's own
    // entry and not to a copy.
    TypeInfo& info = TypeRegistry::add(name, &T::Base::staticType());
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.setFactory([] { return std::unique_ptr<Object>(new T()); });
    info.setFrameHooks(typeid(T), HookProbe::frameHooks<T>());
    TypeBuilder<T> builder(info);
    T::reflect(builder);
    return info;
}

}  // namespace sky

// Position in the list is the value, so the enumerators must run from 0 without gaps and in the
// same order as the names. Use it at global scope, and before any code that needs the enum's
// codec, since a specialisation must be declared before its first use.
#define SKY_ENUM(E, ...)                                                    \
    template <>                                                             \
    struct sky::EnumNames<E> {                                              \
        static constexpr bool defined = true;                               \
        static std::vector<std::string> names() { return {__VA_ARGS__}; }   \
    };
