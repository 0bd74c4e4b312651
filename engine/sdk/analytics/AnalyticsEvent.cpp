/*
 * Builds typed parameters whose values are already text, and looks them up by name.
 */
#include "engine/sdk/analytics/AnalyticsEvent.h"

#include <charconv>

namespace sky {

AnalyticsParam AnalyticsParam::text(std::string name, std::string value) {
    return {std::move(name), std::move(value), ParamType::String};
}

AnalyticsParam AnalyticsParam::integer(std::string name, long long value) {
    return {std::move(name), std::to_string(value), ParamType::Int};
}

AnalyticsParam AnalyticsParam::number(std::string name, double value) {
    // The shortest form of a double takes at most 24 characters, so 32 always suffice and the
    // error code needs no check. 2.50 becomes "2.5" and 3.0 becomes "3".
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);  // shortest text that reads back the same
    return {std::move(name), std::string(buf, r.ptr), ParamType::Float};
}

// The pointer refers into params, so it dangles once that vector changes or the event goes away;
// null means no such name.
const AnalyticsParam* AnalyticsEvent::param(const std::string& paramName) const {
    for (const auto& p : params)
        if (p.name == paramName) return &p;
    return nullptr;
}

const char* paramTypeName(ParamType type) {
    switch (type) {
        case ParamType::String: return "string";
        case ParamType::Int: return "int";
        case ParamType::Float: return "float";
    }
    return "string";
}

}  // namespace sky
