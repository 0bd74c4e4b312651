#pragma once
// A named object in a scene: tag, active flag, a Transform, owned components and owned
// children (in order). Hierarchy edits and activation go through here so the lifecycle
// hooks fire in the documented order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace sky {

class Component;
class Transform;
class Scene;
class TypeInfo;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    static const TypeInfo& staticType();
    const TypeInfo& type() const override { return staticType(); }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const;
    GameObject* parent() const { return parent_; }
    GameObject* root();
    std::string path() const;  // "Canvas/HUD/Pause"

    // Children, in order.
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    GameObject* findChild(std::string_view path) const;  // "HUD/Pause", direct children first
    GameObject* findDescendant(std::string_view name) const;  // depth first, active or not
    int siblingIndex() const;

    // Components.
    template <class T> T* addComponent() { return static_cast<T*>(addComponent(T::staticType())); }
    Component* addComponent(const TypeInfo& type);
    template <class T> T* getComponent() const;
    Component* getComponent(const TypeInfo& type) const;
    Component* getComponent(std::string_view className) const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named method on every component of this object that has it.
    void sendMessage(std::string_view method, const Arg& arg = {});

    // Scene-wide finders (active objects only, as the game expects).
    static GameObject* find(std::string_view nameOrPath);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
    template <class T> static T* findObjectOfType();
    template <class T> static std::vector<T*> findObjectsOfType();

    bool destroyed() const { return destroyed_; }

    // For the engine: ownership moves.
    bool activated() const { return activated_; }
    void markActivated() { activated_ = true; }
    void detachComponent(Component* c);       // into the graveyard
    void detachFromOwner();                   // into the graveyard
    std::unique_ptr<GameObject> releaseChild(GameObject* child);
    void adoptChild(std::unique_ptr<GameObject> child, int index = -1);
    void releaseAll();                        // empties every Ref to it and its components
    void setScene(Scene* s) { scene_ = s; }

private:
    friend class Transform;
    friend class World;
    friend class Scene;
    void collectComponentsInChildren(std::vector<Component*>& out, bool includeInactive) const;
    void refreshActiveInHierarchy();  // after its active flag, destroyed flag or parent changed

    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // it and every object above it active and not destroyed
    bool activated_ = false;    // its components have had their first activation pass
    bool destroyed_ = false;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

// Every active component of every loaded scene, in load order.
std::vector<Component*> allActiveComponents();
// The first of them that matches, without listing the rest.
Component* firstActiveComponent(bool (*matches)(Component*));

// c as a T, or null. A class with its own registration is matched on the registered type
// chain, which is much cheaper than a dynamic_cast across the engine's shared library;
// anything else (an interface, a class without registration) falls back to dynamic_cast.
template <class T, class C> T* componentAs(C* c) {
    if constexpr (requires { { &T::reflect } -> std::same_as<void (*)(TypeBuilder<T>&)>; })
        return c->type().isA(T::staticType()) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

template <class T> T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
}
template <class T> std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    return out;
}
template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    collectComponentsInChildren(all, includeInactive);
    for (Component* c : all)
        if (auto* t = componentAs<T>(c)) return t;
    return nullptr;
}
template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    collectComponentsInChildren(all, includeInactive);
    std::vector<T*> out;
    for (Component* c : all)
        if (auto* t = componentAs<T>(c)) out.push_back(t);
    return out;
}
template <class T> T* GameObject::getComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (T* t = g->getComponent<T>()) return t;
    return nullptr;
}
template <class T> T* GameObject::findObjectOfType() {
    Component* c = firstActiveComponent([](Component* c) { return componentAs<T>(c) != nullptr; });
    return c ? componentAs<T>(c) : nullptr;
}
template <class T> std::vector<T*> GameObject::findObjectsOfType() {
    std::vector<T*> out;
    for (Component* c : allActiveComponents())
        if (auto* t = componentAs<T>(c)) out.push_back(t);
    return out;
}

}  // namespace sky
