// Scenario expectation of the render layer:
//   expect quality LEVEL          the engine's quality level (0 low, 1 medium, 2 high)
#include <string>

#include "engine/core/ScenarioExtensions.h"
#include "engine/render/QualitySettings.h"

namespace sky {
namespace {

ScenarioOutcome expectQuality(const ScenarioArgs& a) {
    if (a.size() != 1) return {false, "write: expect quality LEVEL"};
    int level = QualitySettings::qualityLevel();
    return {std::to_string(level) == a[0], std::to_string(level)};
}

const bool registered = [] {
    ScenarioExtensions::addExpectation("quality", expectQuality);
    return true;
}();

}  // namespace
}  // namespace sky
