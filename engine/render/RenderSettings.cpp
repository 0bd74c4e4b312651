/*
 * Holds one process-wide set of sky, fog, ambient and reflection values, which the static getters
 * read and the setters write. Each setter also marks its group of settings with the scene that is
 * active at that moment. At a scene load, applySceneSettings() reads the scene's JSON into a fresh
 * State and copies it over the live one group by group, leaving out the groups that code marked
 * under that same scene. The marks are then cleared for the next load.
 */
#include "engine/render/RenderSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Material.h"

namespace sky {
namespace {
using json = nlohmann::json;

// These initial values are also what a scene gets for each key it leaves out. The sky starts null
// here, so whoever makes a State must fill in defaultSkybox() itself, as state(),
// resetToDefaults() and applySceneSettings() do.
struct State {
    std::shared_ptr<Material> skybox;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f, fogStart = 0.0f, fogEnd = 300.0f;
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambient{0.21f, 0.23f, 0.26f, 1};
    float ambientIntensity = 1.0f;
    ReflectionMode reflectionMode = ReflectionMode::Skybox;
    std::shared_ptr<CubeMap> customReflection;
    float reflectionIntensity = 1.0f;
};

// Which groups of settings code changed, and while which scene was active.
enum Group { kSky, kFog, kAmbient, kReflection, kGroups };

// Built on the first call, not at program start, because it needs a material to be created. Later
// calls return the same object, and reads and writes of it take no lock.
State& state() {
    static State s = [] {
        State d;
        d.skybox = RenderSettings::defaultSkybox();
        return d;
    }();
    return s;
}
// One entry for each group, null while code has not touched it. The pointers are only compared,
// never followed, so an entry may outlive its scene. A new group has to go before kGroups, which
// gives the array its size.
const Scene* gTouchedIn[kGroups] = {};

// Recording the scene, not just a flag, is what separates a value set while the loading scene
// wakes up from one left by the scene before it: only the first survives the load.
void touch(Group g) { gTouchedIn[g] = &SceneManager::activeScene(); }

Color readColor(const json& j, LoadContext& ctx) {
    Color c;
    FieldCodec<Color>::load(c, j, ctx);
    return c;
}

void applyFog(State& s, const json& j, LoadContext& ctx) {
    ctx.fieldName = "fog";
    // A bare true or false sets only the switch; the other fog values keep the defaults of the
    // fresh State.
    if (j.is_boolean()) {
        s.fog = j.get<bool>();
        return;
    }
    if (!j.is_object()) ctx.fail("expected false or {\"enabled\": ..., \"color\": ..., \"mode\": ...}");
    // Giving an object is enough to turn fog on: {"density": 0.02} means exponential-squared fog
    // of density 0.02 in the default grey. Only "enabled": false keeps it off while still storing
    // the other values.
    s.fog = j.value("enabled", true);
    if (auto c = j.find("color"); c != j.end()) s.fogColor = readColor(*c, ctx);
    if (auto m = j.find("mode"); m != j.end()) {
        std::string mode = m->is_string() ? m->get<std::string>() : "";
        if (mode == "Linear") s.fogMode = FogMode::Linear;
        else if (mode == "Exponential") s.fogMode = FogMode::Exponential;
        else if (mode == "ExponentialSquared") s.fogMode = FogMode::ExponentialSquared;
        else ctx.fail("fog mode must be Linear, Exponential or ExponentialSquared");
    }
    if (auto d = j.find("density"); d != j.end()) s.fogDensity = jsonNumber(*d, ctx);
    if (auto d = j.find("start"); d != j.end()) s.fogStart = jsonNumber(*d, ctx);
    if (auto d = j.find("end"); d != j.end()) s.fogEnd = jsonNumber(*d, ctx);
}

// The word "sky" has to be tested first, because every other string is read as a colour. A bare
// colour, as a string or an array, also switches the mode to flat.
void applyAmbient(State& s, const json& j, LoadContext& ctx) {
    ctx.fieldName = "ambient";
    if (j.is_string() && j.get<std::string>() == "sky") {
        s.ambientMode = AmbientMode::Skybox;
    } else if (j.is_array() || j.is_string()) {
        s.ambientMode = AmbientMode::Flat;
        s.ambient = readColor(j, ctx);
    } else if (j.is_object()) {
        // Without a "mode", the presence of a colour decides: {"color": "#808080"} is flat,
        // {"intensity": 0.5} stays on the sky.
        std::string mode = j.value("mode", j.contains("color") ? "flat" : "sky");
        if (mode != "sky" && mode != "flat") ctx.fail("ambient mode must be sky or flat");
        s.ambientMode = mode == "sky" ? AmbientMode::Skybox : AmbientMode::Flat;
        // The colour is stored in sky mode too. It is not wasted there: SkyModel::ambient() falls
        // back to it when the sky gives no light of its own.
        if (auto c = j.find("color"); c != j.end()) s.ambient = readColor(*c, ctx);
        if (auto i = j.find("intensity"); i != j.end()) s.ambientIntensity = jsonNumber(*i, ctx);
    } else {
        ctx.fail("expected \"sky\", a colour or {\"mode\": ..., \"color\": ..., \"intensity\": ...}");
    }
}

void applyReflection(State& s, const json& j, LoadContext& ctx) {
    ctx.fieldName = "reflection";
    // Null is a valid answer and means no cube map, while a name that can't be found fails the
    // load.
    auto cubeByName = [&](const json& n) -> std::shared_ptr<CubeMap> {
        if (n.is_null()) return nullptr;
        if (!n.is_string()) ctx.fail("cubeMap must be a cube map name or null");
        auto c = Resources::load<CubeMap>(n.get<std::string>());
        if (!c) ctx.fail("no cube map named \"" + n.get<std::string>() + "\"");
        return c;
    };
    if (j.is_string() && j.get<std::string>() == "sky") {
        s.reflectionMode = ReflectionMode::Skybox;
    } else if (j.is_object()) {
        std::string mode = j.value("mode", "sky");
        if (mode != "sky" && mode != "custom") ctx.fail("reflection mode must be sky or custom");
        s.reflectionMode = mode == "sky" ? ReflectionMode::Skybox : ReflectionMode::Custom;
        // The mode doesn't follow from the cube map: {"cubeMap": "X"} alone loads and stores X but
        // keeps reflecting the sky. The name must exist even then.
        if (auto c = j.find("cubeMap"); c != j.end()) s.customReflection = cubeByName(*c);
        if (auto i = j.find("intensity"); i != j.end()) s.reflectionIntensity = jsonNumber(*i, ctx);
    } else {
        ctx.fail("expected \"sky\" or {\"mode\": \"custom\", \"cubeMap\": ...}");
    }
}
}  // namespace

// One material shared by everything that uses the default sky. Changing its properties therefore
// changes the default itself, and resetToDefaults() puts back the pointer, not the properties.
std::shared_ptr<Material> RenderSettings::defaultSkybox() {
    static const std::shared_ptr<Material> sky = Material::create("Skybox/Gradient", "Default-Skybox");
    return sky;
}

std::shared_ptr<Material> RenderSettings::skybox() { return state().skybox; }
// Every setter writes its value and then calls touch(). A setter without that call would have its
// value overwritten at the end of the load in which it was made.
void RenderSettings::setSkybox(std::shared_ptr<Material> m) { state().skybox = std::move(m), touch(kSky); }
bool RenderSettings::fog() { return state().fog; }
// The mark covers the whole group: calling setFog(true) in awake keeps all six fog values as they
// are, so the scene file's fog colour, mode and distances are ignored as well.
void RenderSettings::setFog(bool on) { state().fog = on, touch(kFog); }
Color RenderSettings::fogColor() { return state().fogColor; }
void RenderSettings::setFogColor(const Color& c) { state().fogColor = c, touch(kFog); }
FogMode RenderSettings::fogMode() { return state().fogMode; }
void RenderSettings::setFogMode(FogMode m) { state().fogMode = m, touch(kFog); }
float RenderSettings::fogDensity() { return state().fogDensity; }
void RenderSettings::setFogDensity(float d) { state().fogDensity = d, touch(kFog); }
float RenderSettings::fogStartDistance() { return state().fogStart; }
void RenderSettings::setFogStartDistance(float d) { state().fogStart = d, touch(kFog); }
float RenderSettings::fogEndDistance() { return state().fogEnd; }
void RenderSettings::setFogEndDistance(float d) { state().fogEnd = d, touch(kFog); }
AmbientMode RenderSettings::ambientMode() { return state().ambientMode; }
// Mode, colour and intensity share one mark, so setting one of them during a load keeps all three.
void RenderSettings::setAmbientMode(AmbientMode m) { state().ambientMode = m, touch(kAmbient); }
Color RenderSettings::ambientLight() { return state().ambient; }
void RenderSettings::setAmbientLight(const Color& c) { state().ambient = c, touch(kAmbient); }
float RenderSettings::ambientIntensity() { return state().ambientIntensity; }
void RenderSettings::setAmbientIntensity(float i) { state().ambientIntensity = i, touch(kAmbient); }
ReflectionMode RenderSettings::defaultReflectionMode() { return state().reflectionMode; }
void RenderSettings::setDefaultReflectionMode(ReflectionMode m) { state().reflectionMode = m, touch(kReflection); }
std::shared_ptr<CubeMap> RenderSettings::customReflection() { return state().customReflection; }
void RenderSettings::setCustomReflection(std::shared_ptr<CubeMap> c) { state().customReflection = std::move(c), touch(kReflection); }
float RenderSettings::reflectionIntensity() { return state().reflectionIntensity; }
void RenderSettings::setReflectionIntensity(float i) { state().reflectionIntensity = i, touch(kReflection); }

void RenderSettings::resetToDefaults() {
    // A plain State has no sky, so the default one is put in right after.
    state() = State{};
    state().skybox = defaultSkybox();
    // With no marks left, the next load takes over all of its scene's values.
    for (auto& t : gTouchedIn) t = nullptr;
}

// All parsing and resource loading happens before the live state is written, so a bad value that
// throws leaves the current settings and the marks as they were.
void RenderSettings::applySceneSettings(const Scene& scene) {
    const json& settings = scene.settings();
    LoadContext ctx;
    ctx.file = scene.file();
    ctx.objectPath = "settings";
    // Build the scene's values on a fresh state, then keep what code set during the load.
    State next;
    next.skybox = defaultSkybox();
    // A scene whose settings are not an object gets the defaults throughout.
    if (settings.is_object()) {
        if (auto s = settings.find("sky"); s != settings.end()) {
            ctx.fieldName = "sky";
            // An explicit null removes the sky, whereas a missing key leaves the default sky set
            // above.
            if (s->is_null()) {
                next.skybox = nullptr;
            } else {
                if (!s->is_string()) ctx.fail("expected a sky material name or null");
                next.skybox = Resources::load<Material>(s->get<std::string>());
                if (!next.skybox) ctx.fail("no material named \"" + s->get<std::string>() + "\"");
            }
        }
        if (auto f = settings.find("fog"); f != settings.end()) applyFog(next, *f, ctx);
        if (auto a = settings.find("ambient"); a != settings.end()) applyAmbient(next, *a, ctx);
        if (auto r = settings.find("reflection"); r != settings.end()) applyReflection(next, *r, ctx);
    }
    State& cur = state();
    // The test is on the scene's address: a group marked under another scene, or not at all, takes
    // the file's values.
    if (gTouchedIn[kSky] != &scene) cur.skybox = next.skybox;
    if (gTouchedIn[kFog] != &scene) {
        cur.fog = next.fog, cur.fogColor = next.fogColor, cur.fogMode = next.fogMode;
        cur.fogDensity = next.fogDensity, cur.fogStart = next.fogStart, cur.fogEnd = next.fogEnd;
    }
    if (gTouchedIn[kAmbient] != &scene)
        cur.ambientMode = next.ambientMode, cur.ambient = next.ambient, cur.ambientIntensity = next.ambientIntensity;
    if (gTouchedIn[kReflection] != &scene) {
        cur.reflectionMode = next.reflectionMode, cur.customReflection = next.customReflection;
        cur.reflectionIntensity = next.reflectionIntensity;
    }
    // A mark counts for one load only. If it stayed, a later scene placed at the same address
    // would be taken for this one.
    for (auto& t : gTouchedIn) t = nullptr;
}

}  // namespace sky

