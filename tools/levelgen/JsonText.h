#pragma once
// Scene text with stable bytes: numbers rounded to millimetres (three decimals, trailing
// zeros dropped), keys in insertion order, one scene object per line.
#include <nlohmann/json.hpp>
#include <string>

namespace levelgen {

using Json = nlohmann::ordered_json;

std::string formatNumber(double v);
// Compact text of a value on one line.
std::string compactText(const Json& j);
// A scene file: {"settings": ..., "objects": [...]} with each object on its own line.
std::string sceneText(const Json& scene);

}  // namespace levelgen
