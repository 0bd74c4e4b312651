// Scenario expectation of the physics layer:
//   expect gravity X Y Z          the world's gravity, to a thousandth
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/ScenarioExtensions.h"
#include "engine/physics/Physics.h"

namespace sky {
namespace {

ScenarioOutcome expectGravity(const ScenarioArgs& a) {
    if (a.size() != 3) return {false, "write: expect gravity X Y Z"};
    const auto& words = a.words();
    glm::vec3 want((float)scenarioNumber(words, 1, -1e6, 1e6), (float)scenarioNumber(words, 2, -1e6, 1e6),
                   (float)scenarioNumber(words, 3, -1e6, 1e6));
    glm::vec3 g = Physics::gravity();
    char text[96];
    std::snprintf(text, sizeof text, "%g %g %g", g.x, g.y, g.z);
    bool same = std::abs(g.x - want.x) < 1e-3f && std::abs(g.y - want.y) < 1e-3f && std::abs(g.z - want.z) < 1e-3f;
    return {same, text};
}

const bool registered = [] {
    ScenarioExtensions::addExpectation("gravity", expectGravity);
    return true;
}();

}  // namespace
}  // namespace sky
