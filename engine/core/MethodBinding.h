#pragma once
// A call bound in content: a target object, a method name and at most one literal
// argument. Buttons, sliders, toggles, event triggers and animation events hold lists of
// them; invoking one calls the method on every component of the target that has it.
//
//   {"target": {"ref": 12}, "method": "SelectMode", "argument": "Classic"}
#include <string>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Ref.h"

namespace sky {

class GameObject;
template <class R>
class RecordBuilder;

// The literal argument of a binding: nothing, a bool, an int, a float, a text or an
// object reference, written in content as the plain JSON value (null, true, 3, 0.5,
// "Classic", {"ref": 7}).
struct CallArgument {
    Arg value;
    bool empty() const { return std::holds_alternative<std::monostate>(value); }
};

struct MethodBinding {
    Ref<GameObject> target;
    std::string method;
    CallArgument argument;

    static void reflect(RecordBuilder<MethodBinding>& r);

    // Calls the method with the literal argument, or with `dynamic` when the binding has
    // none (a slider passes its value). Returns false, with a log line, when the target is
    // gone or nothing on it has the method. `caller` names the sender in log lines.
    bool invoke(const std::string& caller, const Arg& dynamic = {}) const;
};

// Calls `method` on every component of `target` that has it, each guarded; the object's
// own "SetActive" (bool) answers when no component does. False when nothing answered.
bool callOnObject(GameObject& target, const std::string& method, const Arg& arg);

void invokeAll(const std::vector<MethodBinding>& bindings, const std::string& caller, const Arg& dynamic = {});

}  // namespace sky
