/*
 * Finds a live object from a text path. The first part, a tag, a type or a name path, picks a
 * starting object; what follows is consumed from the left, each step replacing the current object
 * with one reached through a reference field, a child or a descendant. Name paths search the
 * loaded scenes and prefer active objects. The first step that fails ends the search, leaving the
 * reason in the result and no object.
 */
#include "engine/core/ObjectPath.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeInfo.h"

namespace sky {
namespace {

template <class F>
void walk(GameObject& g, F&& f) {
    f(g);
    for (size_t i = 0; i < g.childCount(); ++i) walk(*g.child(i), f);
}

// Compares names from the last part upwards, so the path may start at any depth. For "HUD/Pause"
// the object must be named Pause; path then shrinks to "HUD", which is compared with the parent.
// No slash is left, so the answer is true whatever lies above HUD.
bool endsWithPath(const GameObject& g, std::string_view path) {
    const GameObject* cur = &g;
    while (true) {
        size_t slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!cur || cur->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        cur = cur->parent();
    }
}

GameObject* byPath(std::string_view path) {
    bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    GameObject* inactive = nullptr;
    GameObject* found = nullptr;
    for (Scene* s : SceneManager::loadedScenes())
        for (auto& r : s->roots())
            walk(*r, [&](GameObject& g) {
                // walk() has no early exit, so once an active match is found the remaining objects
                // are passed over here.
                if (found || g.destroyed() || !endsWithPath(g, path)) return;
                if (rooted) {
                    const GameObject* top = &g;
                    // One step up per slash: "/Canvas/HUD" has become "Canvas/HUD", and one step
                    // from HUD reaches Canvas, which must be a root. endsWithPath() has already
                    // matched that many parents, so top is not null.
                    for (size_t n = std::count(path.begin(), path.end(), '/'); n > 0; --n) top = top->parent();
                    if (top->parent()) return;
                }
                if (g.activeInHierarchy()) found = &g;
                else if (!inactive) inactive = &g;
            });
    // An inactive object is returned only when no loaded scene has an active match.
    return found ? found : inactive;
}

GameObject* firstDescendant(GameObject& g, std::string_view name) { return g.findDescendant(name); }

// Follows a reference field (or one element of a reference array) of a component on g.
GameObject* follow(GameObject& g, const std::string& field, int index, std::string& err) {
    for (auto& c : g.components()) {
        // The first component with the field decides, even if the field is unset there and a later
        // component has one too.
        const FieldInfo* f = c->type().findField(field);
        if (!f) continue;
        SaveContext ctx;
        // Saving the field yields the reference without knowing its C++ type: it is expected as an
        // object with "ext", an index into the externals of this same ctx.
        nlohmann::json v = f->save(*c, ctx);
        if (index >= 0) {
            if (!v.is_array() || index >= (int)v.size()) {
                err = "field " + field + " of " + g.path() + " has no element " + std::to_string(index);
                return nullptr;
            }
            v = v[index];
        }
        if (v.is_object() && v.contains("ext")) {
            Object* o = ctx.externals.at(v["ext"].get<size_t>());
            if (auto* go = dynamic_cast<GameObject*>(o)) return go;
            if (auto* co = dynamic_cast<Component*>(o)) return &co->gameObject();
        }
        err = "field " + field + " of " + g.path() + " is not set";
        return nullptr;
    }
    err = "no component of " + g.path() + " has a field " + field;
    return nullptr;
}

}  // namespace

PathResult resolveObjectPath(std::string_view path) {
    PathResult r;
    std::string_view rest;
    size_t arrow = path.find("->");
    GameObject* g = nullptr;
    auto prefixed = [&](std::string_view prefix) { return path.substr(0, prefix.size()) == prefix; };
    if (prefixed("tag:") || prefixed("type:")) {
        bool isTag = prefixed("tag:");
        std::string_view body = path.substr(isTag ? 4 : 5);
        // npos is the largest size_t, so min() gives the nearer separator, or npos if there is
        // none. "tag:Car/Wheel" gives the name "Car" and the rest "/Wheel".
        size_t end = std::min(body.find('/'), body.find("->"));
        std::string_view name = body.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : body.substr(end);
        if (isTag) {
            g = GameObject::findWithTag(name);
        } else {
            for (Component* c : allActiveComponents())
                if (c->type().isA(name)) {
                    g = &c->gameObject();
                    break;
                }
        }
        if (!g) {
            r.error = std::string("no active object with ") + (isTag ? "tag " : "a component ") + std::string(name);
            return r;
        }
    } else {
        std::string_view base = path.substr(0, arrow);
        rest = arrow == std::string_view::npos ? std::string_view{} : path.substr(arrow);
        size_t dd = base.find("//");
        std::string_view head = base.substr(0, dd);
        g = byPath(head);
        if (!g) {
            r.error = "no object at " + std::string(head);
            return r;
        }
        // For "Canvas//Pause->icon" the rest must begin at the double slash; beginning at the
        // arrow would lose the Pause step.
        if (dd != std::string_view::npos) rest = path.substr(dd);
    }
    // Walk the rest: ->field[i], /child, //descendant.
    while (!rest.empty()) {
        if (rest.substr(0, 2) == "->") {
            rest.remove_prefix(2);
            size_t end = std::min(rest.find('/'), rest.find("->"));
            std::string_view tok = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
            int index = -1;
            std::string field(tok);
            // For "slots[2]" br is 5, so the field is "slots" and the index text is 8 - 5 - 2 = 1
            // character long, giving 2. Without brackets index stays -1 and follow() takes the
            // field itself.
            if (size_t br = tok.find('['); br != std::string_view::npos && tok.back() == ']') {
                field = std::string(tok.substr(0, br));
                index = std::stoi(std::string(tok.substr(br + 1, tok.size() - br - 2)));
            }
            g = follow(*g, field, index, r.error);
        } else if (rest.substr(0, 2) == "//") {
            // Tested before the single slash, which would match this text too.
            rest.remove_prefix(2);
            size_t end = std::min(rest.find('/'), rest.find("->"));
            std::string name(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
            GameObject* d = firstDescendant(*g, name);
            if (!d) r.error = "no descendant " + name + " under " + g->path();
            g = d;
        } else if (rest.front() == '/') {
            rest.remove_prefix(1);
            size_t end = std::min(rest.find('/'), rest.find("->"));
            std::string name(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
            GameObject* c = g->findChild(name);
            if (!c) r.error = "no child " + name + " under " + g->path();
            g = c;
        } else {
            r.error = "cannot read the path at \"" + std::string(rest) + "\"";
            g = nullptr;
        }
        if (!g) return r;
    }
    r.object = g;
    return r;
}

}  // namespace sky
