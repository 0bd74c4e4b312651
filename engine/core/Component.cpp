/*
 * Handles switching a component on and off, and forwards the rest: timed calls go to Scheduler,
 * tag and transform to the owning object. setEnabled records the flag first, then lets World
 * deliver the change, but only on an object that is activated and active in its hierarchy.
 */
#include "engine/core/Component.h"

#include "engine/core/Reflect.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sky {

const TypeInfo& Component::staticType() {
    static const TypeInfo& info = [] () -> const TypeInfo& {
        TypeInfo& t = TypeRegistry::add("Component", &Object::staticType());
        return t;
    }();
    return info;
}

void Component::reflect(TypeBuilder<Component>&) {}

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    // On an unattached, not yet activated or inactive object only the flag changes; no hook runs.
    if (!gameObject_ || !gameObject_->activated() || !gameObject_->activeInHierarchy()) return;
    if (enabled) {
        // A component can reach this point without having had awake, which must come before
        // enabling. The mark is set before the call, so toggling the component inside awake cannot
        // run awake twice.
        if (!awoken_) {
            awoken_ = true;
            World::guarded(this, "awake", [&] { awake(); });
        }
        // awake may have disabled or destroyed this component, so both flags are read again.
        if (enabled_ && !destroyed_) World::enableComponent(*this);
    } else {
        World::disableComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const { return live_; }

RoutineHandle Component::startCoroutine(Routine routine) { return Scheduler::start(*this, std::move(routine)); }
void Component::stopCoroutine(const RoutineHandle& h) { Scheduler::stop(*this, h); }
void Component::stopAllCoroutines() { Scheduler::stopAll(*this); }

void Component::invoke(std::string_view m, float delay) { Scheduler::invoke(*this, m, delay, -1); }
void Component::invokeRepeating(std::string_view m, float delay, float period) {
    Scheduler::invoke(*this, m, delay, period);
}
void Component::cancelInvoke() { Scheduler::cancelInvoke(*this, ""); }
void Component::cancelInvoke(std::string_view m) { Scheduler::cancelInvoke(*this, m); }
bool Component::isInvoking(std::string_view m) const { return Scheduler::isInvoking(*this, m); }

const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::compareTag(std::string_view t) const { return gameObject_->compareTag(t); }

// Works before the component is attached too, unlike tag() and transform(), which need an owner.
std::string Component::describe() const {
    return type().name() + " on " + (gameObject_ ? gameObject_->path() : std::string("(no object)"));
}

// False means only that the name was not found. An exception from the method passes to the caller,
// which is why GameObject::sendMessage wraps this in World::guarded.
bool Component::callMethod(std::string_view method, const Arg& arg) {
    const MethodInfo* m = type().findMethod(method);
    if (!m) return false;
    m->call(*this, arg);
    return true;
}

}  // namespace sky
