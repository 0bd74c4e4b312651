/*
 * Reads the player's settings through Prefs, corrects values that are out of range, and applies
 * graphics choices to the engine. The readers share one pattern: a valid value returns at once,
 * anything else is logged and replaced in the result, and the store is left untouched. The apply
 * functions take their value from the caller and read no stored setting.
 */
#include "game/state/StoredSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "game/state/Prefs.h"

namespace stunts {

namespace StoredSettings {
namespace {
void logBad(const std::string& key, const std::string& stored, const std::string& used) {
    sky::Log::warning("Settings: stored \"" + key + "\" " + stored + " is not valid; showing " + used);
}
std::string show(float f) {
    if (std::isnan(f)) return "NaN";
    std::string s = std::to_string(f);
    // Trailing zeros go first, then a bare point: 0.700000 becomes "0.7", and 100.000000 becomes
    // "100." and then "100". The point stops the trimming, so zeros of the whole part survive.
    s = s.substr(0, s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

int quality(int def) {
    int q = Prefs::getInt("Quality", def);
    if (q >= 0 && q <= 2) return q;
    // A stored 7 reads as 2, and a stored -1 as 0.
    int near = std::clamp(q, 0, 2);
    logBad("Quality", std::to_string(q), std::to_string(near));
    return near;
}

int onOff(const std::string& key, int def) {
    int v = Prefs::getInt(key, def);
    if (v == 0 || v == 1) return v;
    int near = v < 0 ? 0 : 1;
    logBad(key, std::to_string(v), std::to_string(near));
    return near;
}

float volume(const std::string& key, float def) {
    float v = Prefs::getFloat(key, def);
    if (v >= 0.0f && v <= 1.0f) return v;
    // NaN fails both comparisons above and would pass through clamp unchanged, so it is handled on
    // its own.
    float near = std::isnan(v) ? def : std::clamp(v, 0.0f, 1.0f);
    logBad(key, show(v), show(near));
    return near;
}

bool isGameMode(const std::string& mode) { return mode == "Tilt" || mode == "Button" || mode == "Steer"; }

std::string gameMode() {
    std::string m = Prefs::getString("GameMode", "");
    // Empty text passes without a warning, because it means that no mode has been stored yet.
    if (m.empty() || isGameMode(m)) return m;
    logBad("GameMode", "\"" + m + "\"", "\"Button\"");
    return "Button";
}

void applyQuality(int q) {
    sky::QualitySettings::setQualityLevel(q, true);
    sky::RenderSettings::setDefaultReflectionMode(sky::ReflectionMode::Custom);
    // Level 1 matches neither branch, so it keeps the custom reflection that was set before.
    if (q >= 2) {
        auto cube = sky::Resources::load<sky::CubeMap>("HDRStudioCubeMap");
        sky::RenderSettings::setCustomReflection(cube);
    } else if (q == 0) {
        sky::RenderSettings::setCustomReflection(nullptr);  // no reflections at low quality
    }
}

sky::Light* directionalLight() {
    sky::GameObject* g = sky::GameObject::find("Directional light");
    // The second spelling is tried only when the first finds no object; an object without a light
    // component still gives nullptr.
    if (!g) g = sky::GameObject::find("Directional Light");
    return g ? g->getComponent<sky::Light>() : nullptr;
}

void applyShadows(bool on) {
    if (sky::Light* l = directionalLight()) l->shadows = on ? sky::LightShadows::Soft : sky::LightShadows::None;
    else sky::Log::debug("Directional ");
}

}  // namespace StoredSettings

}  // namespace stunts
