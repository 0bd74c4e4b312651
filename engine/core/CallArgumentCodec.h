#pragma once
// How a CallArgument reads and writes itself in content. Include after
// engine/core/Reflect.h in the .cpp files that reflect a CallArgument field.
#include "engine/core/Reflect.h"
#include "engine/core/MethodBinding.h"

namespace sky {

template <>
struct FieldCodec<CallArgument> {
    static const char* kind() { return "argument"; }
    static json save(const CallArgument& a, SaveContext& ctx);
    static void load(CallArgument& a, const json& j, LoadContext& ctx);
};

}  // namespace sky
