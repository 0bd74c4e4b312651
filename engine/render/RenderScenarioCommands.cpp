// Scenario expectation of the render layer:
//   expect quality LEVEL          the engine's quality level (0 low, 1 medium, 2 high)
//   expect texture-offset PATH X Y [TOL]
//                                 the main texture offset of the object's renderer's material
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/ScenarioExtensions.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"

namespace sky {
namespace {

// The level is compared as text, so for level 2 only "2" matches, not "02" or "+2". The real level
// is returned on success and on failure.
ScenarioOutcome expectQuality(const ScenarioArgs& a) {
    if (a.size() != 1) return {false, "write: expect quality LEVEL"};
    int level = QualitySettings::qualityLevel();
    return {std::to_string(level) == a[0], std::to_string(level)};
}

float number(const std::string& text) {
    float v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it can't use, so "1.5x" would give 1.5; comparing
    // the end pointer rejects it. It also reads "inf" and "nan", which isfinite keeps out of the
    // distance test.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        throw std::runtime_error("\"" + text + "\" is not a number (or out of range)");
    return v;
}

ScenarioOutcome expectTextureOffset(const ScenarioArgs& a) {
    if (a.size() != 3 && a.size() != 4) return {false, "write: expect texture-offset PATH X Y [TOL]"};
    PathResult r = resolveObjectPath(a[0]);
    if (!r.object) return {false, r.error};
    MeshRenderer* mr = r.object->getComponent<MeshRenderer>();
    if (!mr || !mr->sharedMaterial) return {false, a[0] + " has no renderer with a material"};
    glm::vec2 o = mr->sharedMaterial->mainTextureOffset();
    glm::vec2 want(number(a[1]), number(a[2]));
    float tol = a.size() == 4 ? number(a[3]) : 1e-3f;
    std::ostringstream s;
    s << "(" << o.x << ", " << o.y << ")";
    // TOL limits the straight-line distance, not each axis: being off by 0.3 in X and 0.4 in Y
    // needs a TOL of at least 0.5. Equality passes, and a negative TOL can't pass.
    return {glm::length(o - want) <= tol, s.str()};
}

// Initialising this constant is what registers both expectations, before any scenario can name
// them.
const bool registered = [] {
    ScenarioExtensions::addExpectation("quality", expectQuality);
    ScenarioExtensions::addExpectation("texture-offset", expectTextureOffset);
    return true;
}();

}  // namespace
}  // namespace sky
