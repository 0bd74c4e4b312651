#pragma once
// A behaviour attached to a game object. Every lifecycle moment of the engine contract
// is one virtual hook; the loop calls them in the documented order and catches whatever
// escapes them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

namespace sky {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    static const TypeInfo& staticType();
    const TypeInfo& type() const override { return staticType(); }
    static void reflect(TypeBuilder<Component>& t);

    Component();
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lifecycle hooks (see the engine contract).
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onPointerDown() {}
    virtual void onApplicationPause(bool paused) {}

    // Timed routines, owned by this component; they stop when its object is deactivated
    // or destroyed. Starting one runs it up to its first wait at once.
    RoutineHandle startCoroutine(Routine routine);
    void stopCoroutine(const RoutineHandle& handle);
    void stopAllCoroutines();

    // Calls of registered methods by name on scaled time.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float period);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;

    // Convenience passthroughs to the owning object.
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;
    std::string describe() const;  // "Class on path/to/object" for log lines

    // Calls a registered method with one argument; false when this type has none of that name.
    bool callMethod(std::string_view method, const Arg& arg = {});

    // Lifecycle state, for the engine.
    bool awoken() const { return awoken_; }
    void markAwoken() { awoken_ = true; }
    bool started() const { return started_; }
    bool isLive() const { return live_; }
    bool destroyed() const { return destroyed_; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;        // onEnable delivered and not yet undone
    bool destroyed_ = false;
    int liveIndex_ = -1;       // slot in the world's list of live components
    static constexpr unsigned kHooksUnknown = ~0u;
    unsigned frameHooks_ = kHooksUnknown;  // per-frame hooks its class implements; found at first enable
    int hookSlots_[3] = {-1, -1, -1};  // slots in the world's per-hook lists while live
};

}  // namespace sky

#include "engine/core/GameObject.h"

namespace sky {
template <class T> T* Component::getComponent() const { return gameObject_->getComponent<T>(); }
template <class T> T* Component::getComponentInChildren(bool inactive) const {
    return gameObject_->getComponentInChildren<T>(inactive);
}
template <class T> T* Component::getComponentInParent() const { return gameObject_->getComponentInParent<T>(); }
}  // namespace sky
