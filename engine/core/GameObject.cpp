/*
 * Implements the object tree. Each object owns its components and children, while the parent,
 * scene and transform pointers only refer. Whether an object is active in its hierarchy is cached,
 * so a change of active flag, destroyed flag or parent must be followed by
 * refreshActiveInHierarchy. Hooks run through World, which also takes ownership of detached
 * objects and components. The finders at the end walk the loaded scenes depth first and skip
 * inactive branches.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace sky {

const TypeInfo& GameObject::staticType() {
    static const TypeInfo& info = TypeRegistry::add("GameObject", &Object::staticType());
    return info;
}

// The Transform is made with the object and is its first component, so transform() can return a
// reference without a check.
GameObject::GameObject(std::string name) {
    setName(std::move(name));
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

// Handles are emptied before anything is freed. Children go before this object's components, so
// its Transform still exists while theirs are destroyed.
GameObject::~GameObject() {
    releaseAll();
    children_.clear();
    components_.clear();
}

// Covers this object and its own components, not its children; each child does the same in its
// destructor.
void GameObject::releaseAll() {
    for (auto& c : components_) c->destroyed_ = true, c->releaseHandle();
    releaseHandle();
}

// Children follow only while the flag changes; below an unchanged object nothing can.
void GameObject::refreshActiveInHierarchy() {
    // Reads the parent's cached flag, so the parent must be refreshed first; the recursion
    // therefore runs from the top down.
    bool now = activeSelf_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : children_) c->refreshActiveInHierarchy();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    if (!scene()) {  // still being built: hooks run when it is placed
        activeSelf_ = active;
        refreshActiveInHierarchy();
        return;
    }
    // Hooks depend on the effective state: switching an object on below an inactive parent changes
    // activeSelf_ alone and runs none.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    refreshActiveInHierarchy();
    bool now = activeInHierarchy();
    if (was == now) return;
    if (now) World::activateTree(*this);
    else World::deactivateTree(*this);
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

std::string GameObject::path() const {
    std::string p = name();
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name() + "/" + p;
    return p;
}

// For "HUD/Pause" the first pass looks for "HUD" among the children, the second for "Pause" below
// it. Each step takes the first child of that name and never goes back, so a second "HUD" is not
// searched. Inactive children count, and an empty path gives this object.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name() == part && !c->destroyed_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

// A child's whole subtree is searched before its next sibling, so a deep match can win over a
// later direct child.
GameObject* GameObject::findDescendant(std::string_view name) const {
    for (auto& c : children_) {
        if (c->destroyed_) continue;
        if (c->name() == name) return c.get();
        if (GameObject* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

// An object with neither parent nor scene searches its own children, does not find itself and gets
// 0.
int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots() : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return (int)i;
    return 0;
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.creatable() || !type.isA(Component::staticType()))
        throw std::invalid_argument("cannot add a component of type " + type.name());
    std::unique_ptr<Object> o = type.create();
    std::unique_ptr<Component> c(static_cast<Component*>(o.release()));
    // The owner must be set before awake runs, since the hook may use gameObject().
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // On an object that is inactive or not yet activated the component is only stored, and no hook
    // runs here.
    if (activated_ && activeInHierarchy()) {
        raw->markAwoken();
        World::guarded(raw, "awake", [&] { raw->awake(); });
        // awake may have disabled or destroyed the component or deactivated the object, so
        // everything is checked again.
        if (raw->enabled() && !raw->destroyed() && activeInHierarchy()) World::enableComponent(*raw);
    }
    return raw;
}

// A component of a derived type matches too; the first in the order of addition wins.
Component* GameObject::getComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (!c->destroyed() && c->type().isA(type)) return c.get();
    return nullptr;
}

Component* GameObject::getComponent(std::string_view className) const {
    for (auto& c : components_)
        if (!c->destroyed() && c->type().isA(className)) return c.get();
    return nullptr;
}

// Lists this object's components before those of its children. Without includeInactive, an
// inactive object ends the walk for its whole branch.
void GameObject::collectComponentsInChildren(std::vector<Component*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (!c->destroyed()) out.push_back(c.get());
    for (auto& ch : children_)
        if (!ch->destroyed_) ch->collectComponentsInChildren(out, includeInactive);
}

// Receivers are gathered before any call, because a called method may add or remove components and
// so disturb the list being walked.
void GameObject::sendMessage(std::string_view method, const Arg& arg) {
    std::vector<Component*> targets;
    for (auto& c : components_)
        if (!c->destroyed() && c->type().findMethod(method)) targets.push_back(c.get());
    if (targets.empty()) {
        Log::warning("SendMessage " + std::string(method) + " has no receiver on " + path());
        return;
    }
    // guarded takes a C string, and a string_view need not end in a null character.
    std::string name(method);
    // An earlier receiver may have destroyed this one.
    for (Component* c : targets)
        if (!c->destroyed()) World::guarded(c, name.c_str(), [&] { c->callMethod(name, arg); });
}

// References are emptied at once, before ownership passes to World. A component that is not on
// this object is ignored.
void GameObject::detachComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    c->releaseHandle();
    World::adoptGraveyard(std::move(*it));
    components_.erase(it);
}

// An object with neither parent nor scene has no owner in the tree, so nothing happens.
void GameObject::detachFromOwner() {
    if (parent_) {
        World::adoptGraveyard(parent_->releaseChild(this));
    } else if (scene_) {
        World::adoptGraveyard(scene_->releaseRoot(this));
    }
}

// Ownership passes to the caller; the result is null when `child` is not a direct child.
std::unique_ptr<GameObject> GameObject::releaseChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    children_.erase(it);
    // Takes off what adoptChild added: a child with a count of 2 passes -2 here and 2 there, so
    // the totals above stay in balance.
    if (int w = out->transform_->watchedBelow_) transform_->addWatchedBelow(-w);
    // The parent must be cleared before the refresh, so that an object that is itself active stops
    // being held inactive by its old parent.
    out->parent_ = nullptr;
    out->refreshActiveInHierarchy();
    return out;
}

// Updates the cached active flag but runs no hooks. A negative index, or one past the end,
// appends: with 3 children, 3 inserts at the end and 4 is appended.
void GameObject::adoptChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    child->scene_ = nullptr;
    child->refreshActiveInHierarchy();
    if (int w = child->transform_->watchedBelow_) transform_->addWatchedBelow(w);
    if (index < 0 || index > (int)children_.size()) children_.push_back(std::move(child));
    else children_.insert(children_.begin() + index, std::move(child));
}

namespace {
bool matchesPath(const GameObject& g, std::string_view path) {
    // "a/b/c": c's parent chain must spell a/b, with a a root when the path starts with '/'.
    bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    const GameObject* cur = &g;
    // Compares from the last part upwards. "/a/b" checks "b" against g, then "a" against its
    // parent, which must then have no parent itself; for "a/b" that object may sit at any depth.
    while (true) {
        size_t slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!cur || cur->name() != last) return false;
        if (slash == std::string_view::npos) return !rooted || cur->parent() == nullptr;
        path = path.substr(0, slash);
        cur = cur->parent();
    }
}

// Tests the object before its children, so a match higher up a branch wins over those below it.
GameObject* findIn(GameObject& g, std::string_view path, bool isPath) {
    if (!g.activeInHierarchy()) return nullptr;
    if (isPath ? matchesPath(g, path) : g.name() == path) return &g;
    for (size_t i = 0; i < g.childCount(); ++i)
        if (GameObject* r = findIn(*g.child(i), path, isPath)) return r;
    return nullptr;
}

template <class F>
void forEachActive(GameObject& g, F&& f) {
    if (!g.activeInHierarchy()) return;
    f(g);
    for (size_t i = 0; i < g.childCount(); ++i) forEachActive(*g.child(i), f);
}

// Visits components in the same order as allActiveComponents, so both agree on which is first.
Component* firstActiveIn(GameObject& g, bool (*matches)(Component*)) {
    if (!g.activeInHierarchy()) return nullptr;
    for (auto& c : g.components())
        if (!c->destroyed() && matches(c.get())) return c.get();
    for (size_t i = 0; i < g.childCount(); ++i)
        if (Component* c = firstActiveIn(*g.child(i), matches)) return c;
    return nullptr;
}
}  // namespace

// A slash selects path matching; a plain name is compared with each object's name alone.
GameObject* GameObject::find(std::string_view nameOrPath) {
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (Scene* s : SceneManager::loadedScenes())
        for (auto& r : s->roots())
            if (GameObject* g = findIn(*r, nameOrPath, isPath)) return g;
    return nullptr;
}

// The walk runs to its end, but only the first match is kept.
GameObject* GameObject::findWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    for (Scene* s : SceneManager::loadedScenes())
        for (auto& r : s->roots())
            forEachActive(*r, [&](GameObject& g) {
                if (!found && g.tag() == tag) found = &g;
            });
    return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* s : SceneManager::loadedScenes())
        for (auto& r : s->roots())
            forEachActive(*r, [&](GameObject& g) {
                if (g.tag() == tag) out.push_back(&g);
            });
    return out;
}

Component* firstActiveComponent(bool (*matches)(Component*)) {
    for (Scene* s : SceneManager::loadedScenes())
        for (auto& r : s->roots())
            if (Component* c = firstActiveIn(*r, matches)) return c;
    return nullptr;
}

// Gives a snapshot of non-owning pointers, each valid only as long as its component exists.
std::vector<Component*> allActiveComponents() {
    std::vector<Component*> out;
    for (Scene* s : SceneManager::loadedScenes())
        for (auto& r : s->roots())
            forEachActive(*r, [&](GameObject& g) {
                for (auto& c : g.components())
                    if (!c->destroyed()) out.push_back(c.get());
            });
    return out;
}

}  // namespace sky
