#pragma once
// One event as an analytics service received it. Parameter values are kept as text with
// their type, so checks compare them the way a report shows them ("3", "Classic").
#include <optional>
#include <string>
#include <vector>

namespace sky {

enum class ParamType { String, Int, Float };

struct AnalyticsParam {
    std::string name;
    std::string value;   // the value as text: plain decimal for numbers
    ParamType type = ParamType::String;

    static AnalyticsParam text(std::string name, std::string value);
    static AnalyticsParam integer(std::string name, long long value);
    static AnalyticsParam number(std::string name, double value);
};

struct AnalyticsEvent {
    std::string service;                  // "app", "social" or "game"
    std::string name;
    std::vector<AnalyticsParam> params;   // in the order they were given; names are unique
    std::optional<double> valueToSum;     // social events may carry one
    double time = 0;                      // unscaled seconds since the game started

    const AnalyticsParam* param(const std::string& paramName) const;
};

const char* paramTypeName(ParamType type);  // "string", "int", "float"

}  // namespace sky
