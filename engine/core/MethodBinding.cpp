/*
 * Turns a bound call into calls on live components, and converts its literal argument to and from
 * JSON. invokeAll runs the bindings in list order, invoke picks the target and the argument, and
 * callOnObject finds the components that have the method and calls them through World::guarded. A
 * missing target or method is logged by invoke and gives false.
 */
#include "engine/core/MethodBinding.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/CallArgumentCodec.h"

namespace sky {

json FieldCodec<CallArgument>::save(const CallArgument& a, SaveContext& ctx) {
    const Arg& v = a.value;
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* g = std::get_if<Ref<GameObject>>(&v)) return saveRef(g->get(), ctx);
    if (auto* c = std::get_if<Ref<Component>>(&v)) return saveRef(c->get(), ctx);
    // An empty argument becomes null, which load() reads back as std::monostate.
    return nullptr;
}

void FieldCodec<CallArgument>::load(CallArgument& a, const json& j, LoadContext& ctx) {
    // Integers are tested before numbers in general, because is_number() is true for both: 3 is
    // stored as an int and 0.5 as a float.
    if (j.is_null()) a.value = std::monostate{};
    else if (j.is_boolean()) a.value = j.get<bool>();
    else if (j.is_number_integer()) a.value = j.get<int>();
    else if (j.is_number()) a.value = j.get<float>();
    else if (j.is_string()) a.value = j.get<std::string>();
    else if (j.is_object()) {
        Object* o = resolveRef(j, ctx);
        if (auto* c = dynamic_cast<Component*>(o)) a.value = Ref<Component>(c);
        else a.value = Ref<GameObject>(asGameObject(o));
    } else {
        ctx.fail("an argument is null, true/false, a number, a text or a reference");
    }
}

void MethodBinding::reflect(RecordBuilder<MethodBinding>& r) {
    r.field("target", &MethodBinding::target);
    r.field("method", &MethodBinding::method);
    r.field("argument", &MethodBinding::argument);
}

bool callOnObject(GameObject& target, const std::string& method, const Arg& arg) {
    std::vector<Component*> receivers;
    // Receivers are collected before any is called, so a component added by a handler is not
    // called in this round.
    for (auto& c : target.components())
        if (!c->destroyed() && c->type().findMethod(method)) receivers.push_back(c.get());
    if (receivers.empty()) {
        // SetActive is only a fallback: a component with a method of that name takes the call
        // instead.
        if (method != "SetActive") return false;
        try {
            target.setActive(argToBool(arg));
        } catch (const std::exception& e) {
            Log::error("SetActive on " + target.path() + ": " + e.what());
        }
        // Counts as answered even when the argument did not convert, since the error is already
        // logged.
        return true;
    }
    // A receiver may destroy the others; keep weak handles.
    std::vector<Ref<Component>> refs(receivers.begin(), receivers.end());
    for (auto& r : refs)
        if (Component* c = r.get(); c && !c->destroyed())
            World::guarded(c, method.c_str(), [&] { c->callMethod(method, arg); });
    return true;
}

bool MethodBinding::invoke(const std::string& caller, const Arg& dynamic) const {
    // A binding without a method is skipped with no log line.
    if (method.empty()) return false;
    GameObject* g = target.get();
    if (!g) {
        Log::warning(caller + ": the target of \"" + method + "\" is missing");
        return false;
    }
    // The literal wins: a binding that stores "Classic" ignores the value a slider passes in
    // dynamic.
    if (!callOnObject(*g, method, argument.empty() ? dynamic : argument.value)) {
        Log::warning(caller + ": nothing on " + g->path() + " has a method \"" + method + "\"");
        return false;
    }
    return true;
}

void invokeAll(const std::vector<MethodBinding>& bindings, const std::string& caller, const Arg& dynamic) {
    // Copy: a call may change the list (a handler rebinding its own button).
    std::vector<MethodBinding> copy = bindings;
    for (const auto& b : copy) b.invoke(caller, dynamic);
}

}  // namespace sky
