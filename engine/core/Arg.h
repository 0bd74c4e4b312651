#pragma once
// The one argument a method called by name may take (scenes, UI bindings, sendMessage,
// scenarios): nothing, a bool, int, float, string, or a reference to an object or component.
#include <string>
#include <variant>

#include "engine/core/Ref.h"

namespace sky {

class GameObject;
class Component;

using Arg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>, Ref<Component>>;

enum class ArgKind { None, Bool, Int, Float, String, Enum, Object, Component };

std::string describe(const Arg& arg);

}  // namespace sky
