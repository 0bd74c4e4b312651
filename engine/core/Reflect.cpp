/*
 * Turns JSON into field values and back, and converts method arguments. The loading functions take
 * a LoadContext, which supplies ids, externals, roots and assets to resolve against and carries
 * the position that fail() puts into its ContentError. Saving mirrors this through a SaveContext,
 * which gathers outside objects and assets into lists and writes their indexes. References resolve
 * only against ids registered earlier, so every registerId() call must come before the fields are
 * loaded. The argument half needs no context and reports a mismatch as ArgError.
 */
#include "engine/core/Reflect.h"

#include <charconv>
#include <climits>
#include <limits>
#include <cmath>

#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

namespace sky {

// The check comes before the store, so the first holder of an id is not replaced when a second one
// is refused.
void LoadContext::registerId(long long id, Object* target) {
    if (ids_.count(id)) fail("the id " + std::to_string(id) + " is used twice");
    ids_[id] = target;
}

// Gives null for an unknown id; resolveRef() turns that into an error naming the id.
Object* LoadContext::lookup(long long id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

// Throws on every path, which is why callers go on without a return after it.
void LoadContext::fail(const std::string& what) const {
    // "FILE, object "PATH", field "Type.field[2].x": what" for objects;
    // "FILE: reward.amount: what" for a plain settings record.
    std::string msg = file;
    if (!objectPath.empty()) msg += ", object \"" + objectPath + "\"";
    if (!fieldName.empty()) {
        msg += ", field \"" + fieldName + keyPath + "\"";
    } else if (!keyPath.empty()) {
        // With no field name the key path stands as its own part of the message, and its leading
        // dot is dropped: ".reward.amount" is shown as "reward.amount".
        if (!msg.empty()) msg += ": ";
        msg += keyPath.substr(keyPath[0] == '.' ? 1 : 0);
    }
    if (msg.empty()) msg = "content";
    throw ContentError(msg + ": " + what);
}

// Fills a temporary context so that code without one of its own reports errors in the same form as
// fail().
void LoadContext::refuse(const std::string& file, const std::string& objectPath, const std::string& field,
                         const std::string& what) {
    LoadContext ctx;
    ctx.file = file;
    ctx.objectPath = objectPath;
    ctx.fieldName = field;
    ctx.fail(what);
}

void LoadContext::failGot(const std::string& expected, const json& got) const {
    std::string shown = got.dump();
    // Keeps a large value from flooding the message: a dump of 50 characters becomes its first 37
    // plus "...", 40 in all.
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    fail(expected + ", got " + shown);
}

// Walks the keys that are present, then looks for required ones that are absent. An optional field
// without a key is not touched, so it keeps the value the record already had.
void loadRecord(const std::vector<RecordField>& fields, void* record, const json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.failGot("expected an object with named fields", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const RecordField* found = nullptr;
        for (const auto& f : fields)
            if (f.name == it.key()) found = &f;
        // Opened before the unknown-key check so that this error names the key too, and kept open
        // during load() so that nested errors extend the same path.
        KeyScope at(ctx, it.key());
        if (!found) ctx.fail("unknown key");
        found->load(record, it.value(), ctx);
    }
    for (const auto& f : fields) {
        if (!f.required || j.contains(f.name)) continue;
        KeyScope at(ctx, f.name);
        ctx.fail("required but missing");
    }
}

json saveRecord(const std::vector<RecordField>& fields, const void* record, SaveContext& ctx) {
    json o = json::object();
    for (const auto& f : fields) o[f.name] = f.save(record, ctx);
    return o;
}

// Returns -1 for a target without an id. saveRef() takes 0 and above as local, so a negative id
// would be mistaken for an outside object.
long long SaveContext::localId(const Object* target) const {
    auto it = ids_.find(target);
    return it == ids_.end() ? -1 : it->second;
}

// Returns the target's position in the list, adding it on first sight, so two references to one
// object share an index. That index is written into the JSON, so entries must keep their order.
size_t SaveContext::addExternal(Object* target) {
    for (size_t i = 0; i < externals.size(); ++i)
        if (externals[i] == target) return i;
    externals.push_back(target);
    return externals.size() - 1;
}

// Same scheme as addExternal(): assets are compared by pointer, and the returned index is what
// saveAssetValue() writes.
size_t SaveContext::addAsset(std::shared_ptr<Asset> a) {
    for (size_t i = 0; i < assets.size(); ++i)
        if (assets[i] == a) return i;
    assets.push_back(std::move(a));
    return assets.size() - 1;
}

// A component stands for its owner. Null input gives null, because dynamic_cast passes null
// through.
GameObject* asGameObject(Object* o) {
    if (auto* g = dynamic_cast<GameObject*>(o)) return g;
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    return nullptr;
}

namespace {
// Matches the first path segment against the roots and leaves the rest to findChild():
// "UI/Panel/Title" looks for a root "UI", then for "Panel/Title" below it.
GameObject* findByPath(const std::vector<GameObject*>& roots, std::string_view path) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        // A miss does not end the search, since a later root may have the same name and hold the
        // child.
        if (GameObject* g = r->findChild(path.substr(slash + 1))) return g;
    }
    return nullptr;
}
}  // namespace

// Accepts null or an object with "ref", "ext" or "find", tried in that order, so the first of them
// present decides. Null is a valid unset reference, while a reference that names a target but
// finds none is an error.
Object* resolveRef(const json& j, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_object()) ctx.fail("expected a reference like {\"ref\": 12}, or null");
    if (auto it = j.find("ref"); it != j.end()) {
        if (!it->is_number_integer()) ctx.fail("a reference id must be an integer");
        Object* o = ctx.lookup(it->get<long long>());
        if (!o) ctx.fail("no object or component with id " + std::to_string(it->get<long long>()));
        return o;
    }
    if (auto it = j.find("ext"); it != j.end()) {
        // The index saveRef() wrote, checked here against the list of the loading context.
        size_t i = it->get<size_t>();
        if (i >= ctx.externals.size()) ctx.fail("bad external reference");
        return ctx.externals[i];
    }
    if (auto it = j.find("find"); it != j.end()) {
        if (!it->is_string()) ctx.fail("\"find\" needs an object path");
        GameObject* g = findByPath(ctx.roots, it->get<std::string>());
        if (!g) ctx.fail("no object at path \"" + it->get<std::string>() + "\"");
        return g;
    }
    ctx.fail("expected a reference like {\"ref\": 12}");
}

// For display a reference becomes a readable path, which resolveRef() would refuse because it is a
// plain string. Otherwise a target with a local id is written as "ref" and anything else as "ext".
json saveRef(const Object* target, SaveContext& ctx) {
    if (!target) return nullptr;
    if (ctx.forDisplay) {
        if (auto* g = dynamic_cast<const GameObject*>(target)) return g->path();
        if (auto* c = dynamic_cast<const Component*>(target)) return c->gameObject().path() + ":" + c->type().name();
        return target->name();
    }
    long long id = ctx.localId(target);
    if (id >= 0) return json{{"ref", id}};
    // The list holds non-const pointers because resolveRef() hands its entries out as such;
    // nothing is modified here.
    return json{{"ext", ctx.addExternal(const_cast<Object*>(target))}};
}

// Takes a name, {"asset": name} or the {"assetIndex": n} written by saveAssetValue(). Null and a
// blank name both mean no asset, whereas a name that cannot be loaded is an error.
std::shared_ptr<Asset> loadAssetValue(const char* kind, const json& j, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    std::string name;
    if (j.is_string()) {
        name = j.get<std::string>();
    } else if (j.is_object() && j.contains("assetIndex")) {
        size_t i = j["assetIndex"].get<size_t>();
        if (i >= ctx.assets.size()) ctx.fail("bad asset reference");
        return ctx.assets[i];
    } else if (j.is_object() && j.contains("asset") && j["asset"].is_string()) {
        name = j["asset"].get<std::string>();
    } else {
        ctx.fail(std::string("expected the name of a ") + kind);
    }
    if (name.empty()) return nullptr;
    auto a = Resources::load(kind, name);
    if (!a) ctx.fail(std::string("no ") + kind + " named \"" + name + "\"");
    return a;
}

// Writes an index instead of a name, so loading gets the same asset instance back from the context
// without a lookup by name.
json saveAssetValue(const std::shared_ptr<Asset>& a, SaveContext& ctx) {
    if (!a) return nullptr;
    if (ctx.forDisplay) return a->resourceName();
    return json{{"assetIndex", ctx.addAsset(a)}};
}

// Accepts a position or an exact, case-sensitive name. With three names, 0, 1 and 2 pass, while 3,
// -1 and 1.5 are refused.
int enumFromJson(const json& j, const std::vector<std::string>& names, LoadContext& ctx) {
    if (j.is_number()) {
        // A number is one of the named values' positions, nothing beyond them.
        double v = j.get<double>();
        if (names.empty()) {  // an enum without names: any whole number an int holds
            if (!(v >= INT_MIN && v <= INT_MAX) || v != std::floor(v)) ctx.fail("value " + j.dump() + " is out of range");
            return (int)v;
        }
        // The range is tested on the double, before the cast, because converting a double that
        // does not fit an int is undefined. The negated form also catches NaN.
        if (!(v >= 0 && v < (double)names.size()) || v != std::floor(v))
            ctx.fail("value " + j.dump() + " is out of range (0 to " + std::to_string(names.size() - 1) + ")");
        return (int)v;
    }
    if (j.is_string()) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == j.get<std::string>()) return (int)i;
        ctx.fail("unknown value \"" + j.get<std::string>() + "\"");
    }
    ctx.failGot("expected a name or a number", j);
}

float jsonNumber(const json& j, LoadContext& ctx) {
    if (j.is_number()) {
        // Read as a double first so that a number such as 1e39, too big for a float, is refused
        // instead of turning into infinity.
        double v = j.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > (double)std::numeric_limits<float>::max())
            ctx.fail("the number " + j.dump() + " is out of range");
        return (float)v;
    }
    if (j.is_boolean()) return j.get<bool>() ? 1.0f : 0.0f;
    ctx.failGot("expected a number", j);
}

// Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2. The range test has to come
// before the cast, which is undefined for values an int cannot hold.
int jsonInt(const json& j, LoadContext& ctx) {
    if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
    if (!j.is_number()) ctx.failGot("expected a number", j);
    double v = j.get<double>();
    if (!(v >= INT_MIN && v <= INT_MAX)) ctx.fail("the number " + j.dump() + " is out of range");
    return (int)v;
}

void FieldCodec<glm::quat>::load(glm::quat& q, const json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 4) {
        // The glm constructor takes w first, while the JSON array keeps it last, hence j[3] in
        // front.
        glm::quat raw(jsonNumber(j[3], ctx), jsonNumber(j[0], ctx), jsonNumber(j[1], ctx), jsonNumber(j[2], ctx));
        float len = glm::length(raw);
        // Dividing by a length near 0 would give meaningless or infinite parts. Other lengths are
        // scaled to 1, so [0, 0, 0, 2] loads as [0, 0, 0, 1].
        if (!(len > 1e-6f) || !std::isfinite(len)) ctx.fail("a quaternion needs a length above 0");
        q = raw / len;
    }
    else if (j.is_array() && j.size() == 3) q = quatFromEuler({jsonNumber(j[0], ctx), jsonNumber(j[1], ctx), jsonNumber(j[2], ctx)});
    else ctx.fail("expected a rotation: Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
}

void FieldCodec<Color>::load(Color& c, const json& j, LoadContext& ctx) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Three numbers leave alpha at 1, fully opaque. The parts are not clamped, so values above
        // 1 are kept.
        c = {jsonNumber(j[0], ctx), jsonNumber(j[1], ctx), jsonNumber(j[2], ctx), j.size() == 4 ? jsonNumber(j[3], ctx) : 1.0f};
        return;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
            // Reads the two hex digits at an offset and scales them to 0..1: "#ff8000" gives 1,
            // 128/255 (about 0.502) and 0, with alpha 1.
            auto byte = [&](size_t at) {
                unsigned v = 0;
                auto r = std::from_chars(s.data() + at, s.data() + at + 2, v, 16);
                if (r.ec != std::errc()) ctx.fail("bad colour \"" + s + "\"");
                return v / 255.0f;
            };
            c = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
            return;
        }
    }
    ctx.fail("expected a colour: [r, g, b, a] or \"#rrggbb\"");
}

// ---- method arguments ----
int argToInt(const Arg& a) {
    if (auto* v = std::get_if<int>(&a)) return *v;
    if (auto* v = std::get_if<float>(&a)) return (int)*v;
    if (auto* v = std::get_if<bool>(&a)) return *v ? 1 : 0;
    if (auto* v = std::get_if<std::string>(&a)) {
        int out = 0;
        auto r = std::from_chars(v->data(), v->data() + v->size(), out);
        // The whole text must be used up: "12" is taken, while "12px" falls through to the error.
        if (r.ec == std::errc() && r.ptr == v->data() + v->size()) return out;
    }
    throw ArgError("expected a whole number, got " + describe(a));
}

float argToFloat(const Arg& a) {
    if (auto* v = std::get_if<float>(&a)) return *v;
    if (auto* v = std::get_if<int>(&a)) return (float)*v;
    if (auto* v = std::get_if<std::string>(&a)) {
        // std::stof throws on text without a number and on overflow. Both are swallowed here so
        // that the caller sees the same ArgError as for trailing characters.
        try {
            size_t used = 0;
            float f = std::stof(*v, &used);
            if (used == v->size()) return f;
        } catch (const std::exception&) {
        }
    }
    throw ArgError("expected a number, got " + describe(a));
}

// Any int but 0 is true. Text must be exactly "true" or "false", and a float is refused.
bool argToBool(const Arg& a) {
    if (auto* v = std::get_if<bool>(&a)) return *v;
    if (auto* v = std::get_if<int>(&a)) return *v != 0;
    if (auto* v = std::get_if<std::string>(&a)) {
        if (*v == "true") return true;
        if (*v == "false") return false;
    }
    throw ArgError("expected true or false, got " + describe(a));
}

// No argument reads as an empty text; floats and bools are refused.
std::string argToString(const Arg& a) {
    if (auto* v = std::get_if<std::string>(&a)) return *v;
    if (std::holds_alternative<std::monostate>(a)) return {};
    if (auto* v = std::get_if<int>(&a)) return std::to_string(*v);
    throw ArgError("expected a text, got " + describe(a));
}

// A reference whose target is gone gives null, not an error, the same as no argument.
GameObject* argToObject(const Arg& a) {
    if (auto* v = std::get_if<Ref<GameObject>>(&a)) return v->get();
    if (auto* v = std::get_if<Ref<Component>>(&a)) return v->get() ? &(*v)->gameObject() : nullptr;
    if (std::holds_alternative<std::monostate>(a)) return nullptr;
    throw ArgError("expected an object, got " + describe(a));
}

// An object is represented by its transform; argTo() then searches that same object for the
// component type it needs.
Component* argToComponent(const Arg& a) {
    if (auto* v = std::get_if<Ref<Component>>(&a)) return v->get();
    if (auto* v = std::get_if<Ref<GameObject>>(&a)) return v->get() ? &(*v)->transform() : nullptr;
    if (std::holds_alternative<std::monostate>(a)) return nullptr;
    throw ArgError("expected a component, got " + describe(a));
}

// Names are tried first. Text that matches none goes on to argToInt(), so "2" still works as a
// position.
int argToEnum(const Arg& a, const std::vector<std::string>& names) {
    if (auto* v = std::get_if<std::string>(&a)) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == *v) return (int)i;
    }
    return argToInt(a);
}

// Used inside error messages, so it tests each reference before following it; a dead one is
// described as missing and does not throw NullRefError.
std::string describe(const Arg& a) {
    struct V {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const Ref<GameObject>& g) const { return g ? "object " + g->path() : "a missing object"; }
        std::string operator()(const Ref<Component>& c) const { return c ? c->describe() : "a missing component"; }
    };
    return std::visit(V{}, a);
}

}  // namespace sky
