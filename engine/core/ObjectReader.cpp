/*
 * Turns JSON into a detached object tree and a tree back into JSON. Reading has two phases:
 * build() creates objects and components, registers their ids and queues the component fields;
 * finish() then loads those fields, when references to objects later in the document can be
 * resolved. Writing numbers the tree in a first pass and writes it in a second, except for display
 * output, which has no ids. While reading, the context tracks the object path and field being
 * worked on, so each step sets them before it can fail.
 */
#include "engine/core/ObjectReader.h"

#include <set>

#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

namespace sky {
namespace {
glm::vec3 readVec3(const json& j, LoadContext& ctx) {
    glm::vec3 v;
    VecCodec<3>::load(v, j, ctx);
    return v;
}

long long readId(const json& j, LoadContext& ctx) {
    KeyScope at(ctx, "id");
    if (!j.is_number_integer()) ctx.failGot("expected a whole number", j);
    return j.get<long long>();
}

// "active" and "enabled" are true or false, nothing else.
bool readFlag(const json& j, const char* key, LoadContext& ctx) {
    KeyScope at(ctx, key);
    if (!j.is_boolean()) ctx.failGot("expected true or false", j);
    return j.get<bool>();
}

// Deep paths are shown by their ends: the first and last few names.
std::string shortPath(const std::string& path) {
    std::vector<size_t> slashes;
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] == '/') slashes.push_back(i);
    // Seven slashes or fewer are shown in full. "a/b/c/d/e/f/g/h/i" has eight: the cut at
    // slashes[2] keeps "a/b/c", the cut after the third slash from the end keeps "g/h/i", giving
    // "a/b/c/.../g/h/i".
    if (slashes.size() < 8) return path;
    return path.substr(0, slashes[2]) + "/.../" + path.substr(slashes[slashes.size() - 3] + 1);
}

const std::set<std::string>& objectKeys() {
    // "comment" is accepted but not read, so content can carry notes; a key outside this set fails
    // the load.
    static const std::set<std::string> k = {"name", "id", "tag", "active", "position", "rotation", "scale",
                                            "components", "children", "template", "comment"};
    return k;
}
}  // namespace

// A key that is absent leaves its value alone, so an instance of a template keeps the template's
// position, rotation or scale unless it gives its own.
void readTransform(GameObject& g, const json& o, LoadContext& ctx) {
    Transform& t = g.transform();
    if (auto it = o.find("position"); it != o.end()) {
        KeyScope at(ctx, "position");
        t.setLocalPosition(readVec3(*it, ctx));
    }
    if (auto it = o.find("rotation"); it != o.end()) {
        KeyScope at(ctx, "rotation");
        glm::quat q;
        FieldCodec<glm::quat>::load(q, *it, ctx);
        t.setLocalRotation(q);
    }
    if (auto it = o.find("scale"); it != o.end()) {
        KeyScope at(ctx, "scale");
        t.setLocalScale(readVec3(*it, ctx));
    }
}

// The root starts at depth 1 with an empty parent path, which also selects the error text for a
// root that is not an object.
std::unique_ptr<GameObject> ObjectReader::build(const json& object) { return buildObject(object, "", 1); }

std::unique_ptr<GameObject> ObjectReader::buildObject(const json& o, const std::string& parentPath, int depth) {
    ctx_.fieldName.clear();
    if (!o.is_object()) {
        ctx_.objectPath = parentPath;
        ctx_.failGot(parentPath.empty() ? "an object must be a JSON object" : "a child must be a JSON object", o);
    }
    std::string name = "GameObject";
    if (auto n = o.find("name"); n != o.end()) {
        // The object's own path is not known until its name is read, so an error in the name is
        // placed at the parent.
        ctx_.objectPath = parentPath;
        KeyScope at(ctx_, "name");
        FieldCodec<std::string>::load(name, *n, ctx_);
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx_.objectPath = path;
    // Checked before going down to the children, which bounds the recursion: an object at depth
    // kMaxDepth is accepted, its child is not.
    if (depth > kMaxDepth) {
        ctx_.objectPath = shortPath(path);
        ctx_.fail("objects are nested more than " + std::to_string(kMaxDepth) + " deep");
    }
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!objectKeys().count(it.key())) ctx_.fail("unknown key \"" + it.key() + "\"");

    std::unique_ptr<GameObject> g;
    if (auto t = o.find("template"); t != o.end()) {
        // An instance of a template: built from the template file, then renamed and placed.
        if (!t->is_string()) ctx_.fail("\"template\" must name a template");
        auto tpl = Resources::load<Template>(t->get<std::string>());
        // The next line uses tpl at once, so this relies on fail() not returning.
        if (!tpl) ctx_.fail("no template named \"" + t->get<std::string>() + "\"");
        g = tpl->build();
        ctx_.objectPath = path;
        // Without a "name" the instance keeps the name the template gave it; the default
        // "GameObject" then shows only in the path.
        if (o.contains("name")) g->setName(name);
    } else {
        g = std::make_unique<GameObject>(name);
    }
    // Registered during build() so that fields loaded in finish() can refer to it, even from an
    // object read earlier.
    if (auto it = o.find("id"); it != o.end()) ctx_.registerId(readId(*it, ctx_), g.get());
    if (auto it = o.find("tag"); it != o.end()) {
        KeyScope at(ctx_, "tag");
        std::string tag;
        FieldCodec<std::string>::load(tag, *it, ctx_);
        g->setTag(tag);
    }
    if (auto it = o.find("active"); it != o.end()) g->setActive(readFlag(*it, "active", ctx_));
    readTransform(*g, o, ctx_);

    if (auto comps = o.find("components"); comps != o.end()) {
        if (!comps->is_array()) ctx_.failGot("\"components\" must be an array", *comps);
        for (size_t ci = 0; ci < comps->size(); ++ci) {
            const json& c = (*comps)[ci];
            ctx_.objectPath = path;
            ctx_.fieldName.clear();
            KeyScope atComponent(ctx_, "components");
            KeyScope atIndex(ctx_, ci);
            if (!c.is_object()) ctx_.failGot("expected a component object", c);
            if (!c.contains("type") || !c["type"].is_string()) ctx_.fail("a component needs a \"type\"");
            std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::find(typeName);
            if (!type || !type->isA(Component::staticType())) ctx_.fail("unknown component \"" + typeName + "\"");
            for (auto it = c.begin(); it != c.end(); ++it)
                if (it.key() != "type" && it.key() != "id" && it.key() != "enabled" && it.key() != "fields")
                    ctx_.fail("unknown key \"" + it.key() + "\" in component " + typeName);
            Component* comp = nullptr;
            // The object brings its own Transform, so an entry for one configures that instead of
            // adding a second.
            if (typeName == "Transform") comp = &g->transform();
            else if (!type->creatable()) ctx_.fail("component \"" + typeName + "\" cannot be created");
            else comp = g->addComponent(*type);
            if (auto it = c.find("id"); it != c.end()) ctx_.registerId(readId(*it, ctx_), comp);
            if (auto it = c.find("enabled"); it != c.end()) comp->setEnabled(readFlag(*it, "enabled", ctx_));
            if (auto it = c.find("fields"); it != c.end()) {
                if (!it->is_object()) ctx_.fail("\"fields\" of " + typeName + " must be an object");
                // Only a pointer into the JSON is kept, along with a bare component pointer: both
                // the document and the tree must stay alive until finish() is done.
                pending_.push_back({comp, &*it, path});
            }
        }
    }
    if (auto ch = o.find("children"); ch != o.end()) {
        if (!ch->is_array()) ctx_.failGot("\"children\" must be an array", *ch);
        for (size_t i = 0; i < ch->size(); ++i) {
            const json& c = (*ch)[i];
            if (!c.is_object()) {
                ctx_.objectPath = path;
                ctx_.fieldName.clear();
                KeyScope at(ctx_, "children");
                KeyScope item(ctx_, i);
                ctx_.failGot("expected an object", c);
            }
            // Recursion comes after this object's components are queued, so a parent's fields load
            // before its children's.
            g->adoptChild(buildObject(c, path, depth + 1));
        }
    }
    return g;
}

void ObjectReader::finish() {
    for (const PendingFields& p : pending_) {
        ctx_.objectPath = p.objectPath;
        const TypeInfo& type = p.component->type();
        for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
            ctx_.fieldName = type.name() + "." + it.key();
            const FieldInfo* f = type.findField(it.key());
            if (!f) ctx_.fail("unknown field");
            f->load(*p.component, it.value(), ctx_);
        }
    }
    // Emptied so that a second finish() does not load the same fields again.
    pending_.clear();
    ctx_.fieldName.clear();
    ctx_.objectPath.clear();
}

namespace {
// Numbers the object, then its components, then each child's tree, destroyed ones included.
void assignIds(const GameObject& g, SaveContext& ctx) {
    ctx.assignId(&g, ctx.nextId());
    for (auto& c : g.components()) ctx.assignId(c.get(), ctx.nextId());
    for (size_t i = 0; i < g.childCount(); ++i) assignIds(*g.child(i), ctx);
}

json writeObject(const GameObject& g, SaveContext& ctx) {
    json o;
    o["name"] = g.name();
    if (!ctx.forDisplay) o["id"] = ctx.localId(&g);
    o["tag"] = g.tag();
    o["active"] = g.activeSelf();
    const Transform& t = g.transform();
    o["position"] = {t.localPosition().x, t.localPosition().y, t.localPosition().z};
    glm::quat q = t.localRotation();
    // Display output gives Euler angles; output meant for reading back keeps the four quaternion
    // numbers, with no conversion in between.
    if (ctx.forDisplay) {
        glm::vec3 e = t.localEulerAngles();
        o["rotation"] = {e.x, e.y, e.z};
    } else {
        o["rotation"] = {q.x, q.y, q.z, q.w};
    }
    o["scale"] = {t.localScale().x, t.localScale().y, t.localScale().z};
    json comps = json::array();
    for (auto& c : g.components()) {
        // A component marked destroyed can still be in the list; writing it would bring it back to
        // life in a copy.
        if (c->destroyed()) continue;
        json jc;
        jc["type"] = c->type().name();
        if (!ctx.forDisplay) jc["id"] = ctx.localId(c.get());
        jc["enabled"] = c->enabled();
        json fields = json::object();
        for (const FieldInfo* f : c->type().allFields()) fields[f->name] = f->save(*c, ctx);
        jc["fields"] = fields;
        comps.push_back(jc);
    }
    o["components"] = comps;
    json children = json::array();
    // A destroyed child is left out together with everything below it.
    for (size_t i = 0; i < g.childCount(); ++i)
        if (!g.child(i)->destroyed()) children.push_back(writeObject(*g.child(i), ctx));
    o["children"] = children;
    return o;
}
}  // namespace

json ObjectWriter::write(const GameObject& root, SaveContext& ctx) {
    // Numbering has to be complete before writing starts: a field written early may refer to an
    // object that comes later, and its id must exist by then.
    if (!ctx.forDisplay) assignIds(root, ctx);
    return writeObject(root, ctx);
}

}  // namespace sky
