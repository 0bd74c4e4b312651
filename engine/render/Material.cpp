/*
 * Keeps a material's named properties in four maps (floats, vectors, textures, cube maps) and
 * builds materials from JSON. A resource load enters through loadMaterial, which hands the inner
 * object to parse; parse creates the material, and the constructor's setShader picks the kind and
 * fills in that kind's defaults. Values from the file are then written over those defaults with
 * the same setters other code uses. Setters add a missing entry, while getters return a fallback
 * and leave the maps as they are.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Texture.h"

namespace sky {
namespace {
using json = nlohmann::json;

struct ShaderName {
    const char* name;
    ShaderKind kind;
};
// setShader and knownShader both search this table, so a new ShaderKind needs a row here before a
// file or caller can select it by name.
constexpr ShaderName kShaders[] = {
    {"Standard", ShaderKind::Standard},           {"Transparent", ShaderKind::Transparent},
    {"Unlit", ShaderKind::Unlit},                 {"Unlit/Transparent", ShaderKind::UnlitTransparent},
    {"Water", ShaderKind::Water},                 {"Skybox/Gradient", ShaderKind::SkyboxGradient},
    {"Skybox/Cubemap", ShaderKind::SkyboxCubemap}, {"Particles/Alpha", ShaderKind::ParticlesAlpha},
    {"Particles/Additive", ShaderKind::ParticlesAdditive},
};

std::shared_ptr<Asset> loadMaterial(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file);
    // With exceptions off, a file that can't be opened or holds bad JSON gives a discarded value,
    // so the single check below covers both cases.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("material") || !doc["material"].is_object())
        throw ContentError(file.string() + ": a material file is {\"material\": {...}}");
    return Material::parse(doc["material"], file.string(), name);
}

// The lambda runs during static initialisation, which registers the loader without an explicit
// call; the bool exists just to give it something to initialise.
[[maybe_unused]] const bool gRegistered = [] {
    Resources::registerLoader(Material::kAssetKind, {".json"}, loadMaterial);
    return true;
}();

glm::vec4 toVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

Material::Material(std::string shader, std::string name) {
    // The name goes in first because setShader puts name() in its warning.
    setName(std::move(name));
    setShader(std::move(shader));
}

std::shared_ptr<Material> Material::create(std::string shader, std::string name) {
    return std::make_shared<Material>(std::move(shader), std::move(name));
}

// The constructor fills in defaults, then the map assignments replace them wholesale, so the copy
// has exactly the source's entries. Textures and cube maps are copied as shared pointers: both
// materials refer to the same images, but each can be pointed at another one independently. A new
// data member must be added here too, as renderQueue was.
std::shared_ptr<Material> Material::clone() const {
    auto m = std::make_shared<Material>(shader_, name() + " (Instance)");
    m->floats_ = floats_;
    m->vectors_ = vectors_;
    m->textures_ = textures_;
    m->cubes_ = cubes_;
    m->renderQueue = renderQueue;
    return m;
}

bool Material::knownShader(std::string_view shader) {
    for (const auto& s : kShaders)
        if (shader == s.name) return true;
    return false;
}

// Keeps shader_ and kind_ in step: an unknown name ends up as "Standard" in both. Properties from
// the previous shader stay in the maps, so switching away and back loses no values.
void Material::setShader(std::string shader) {
    kind_ = ShaderKind::Standard;
    bool found = false;
    for (const auto& s : kShaders)
        if (shader == s.name) kind_ = s.kind, found = true;
    if (!found) {
        // Logged before shader is overwritten, so the message shows the name that was asked for.
        Log::warning("Material " + name() + ": unknown shader \"" + shader + "\", using Standard");
        shader = "Standard";
    }
    shader_ = std::move(shader);
    applyDefaults();
}

// try_emplace adds a value when the name is absent and otherwise leaves it alone, which makes this
// fit to run on each shader change. With _Glossiness set to 0.3, a switch from Standard to
// Transparent keeps 0.3 instead of going back to 0.5.
void Material::applyDefaults() {
    auto vec = [&](const char* n, glm::vec4 v) { vectors_.try_emplace(n, v); };
    auto flt = [&](const char* n, float v) { floats_.try_emplace(n, v); };
    // Set for each kind, ahead of the switch; without it color() would read as zero, which is
    // black with zero alpha.
    vec("_Color", glm::vec4(1.0f));
    switch (kind_) {
        case ShaderKind::Standard:
        case ShaderKind::Transparent:
        case ShaderKind::Water:
            flt("_Glossiness", 0.5f);
            flt("_Metallic", 0.0f);
            vec("_EmissionColor", glm::vec4(0, 0, 0, 1));
            if (kind_ == ShaderKind::Water) flt("_WaveScale", 1.0f);
            break;
        case ShaderKind::SkyboxGradient:
            vec("_TopColor", {0.25f, 0.45f, 0.85f, 1});
            vec("_HorizonColor", {0.75f, 0.85f, 0.95f, 1});
            vec("_BottomColor", {0.35f, 0.35f, 0.38f, 1});
            vec("_SunColor", {1.0f, 0.95f, 0.85f, 1});
            flt("_Exponent", 0.5f);
            flt("_SunSize", 0.04f);
            flt("_SunIntensity", 1.0f);
            break;
        case ShaderKind::SkyboxCubemap:
            vec("_Tint", glm::vec4(1.0f));
            break;
        // The unlit and particle kinds need no more than the white _Color above.
        default:
            break;
    }
}

// A new kind counts as opaque until it is listed here.
bool Material::transparent() const {
    switch (kind_) {
        case ShaderKind::Transparent:
        case ShaderKind::UnlitTransparent:
        case ShaderKind::Water:
        case ShaderKind::ParticlesAlpha:
        case ShaderKind::ParticlesAdditive: return true;
        default: return false;
    }
}

// The map owns its keys, so storing builds a std::string. Lookups pass the string_view straight to
// find, which the maps' std::less<> comparator allows.
void Material::setFloat(std::string_view n, float v) { floats_.insert_or_assign(std::string(n), v); }
float Material::getFloat(std::string_view n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.0f : it->second;
}
void Material::setVector(std::string_view n, const glm::vec4& v) { vectors_.insert_or_assign(std::string(n), v); }
glm::vec4 Material::getVector(std::string_view n) const {
    auto it = vectors_.find(n);
    return it == vectors_.end() ? glm::vec4(0.0f) : it->second;
}
// Colours go into vectors_, so setColor and setVector under one name overwrite each other.
void Material::setColor(std::string_view n, const Color& c) { setVector(n, toVec(c)); }
Color Material::getColor(std::string_view n) const {
    glm::vec4 v = getVector(n);
    return {v.r, v.g, v.b, v.a};
}
// Changes just the texture of an existing slot, so an offset or scale set earlier survives. The
// three slot setters can therefore be called in any order.
void Material::setTexture(std::string_view n, std::shared_ptr<Texture> t) {
    auto it = textures_.find(n);
    if (it == textures_.end()) it = textures_.emplace(std::string(n), TextureSlot{}).first;
    it->second.texture = std::move(t);
}
// Null can mean there is no slot, or a slot that so far has just an offset or scale.
std::shared_ptr<Texture> Material::getTexture(std::string_view n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? nullptr : it->second.texture;
}
void Material::setTextureOffset(std::string_view n, const glm::vec2& o) {
    auto it = textures_.find(n);
    if (it == textures_.end()) it = textures_.emplace(std::string(n), TextureSlot{}).first;
    it->second.offset = o;
}
glm::vec2 Material::textureOffset(std::string_view n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? glm::vec2(0.0f) : it->second.offset;
}
void Material::setTextureScale(std::string_view n, const glm::vec2& s) {
    auto it = textures_.find(n);
    if (it == textures_.end()) it = textures_.emplace(std::string(n), TextureSlot{}).first;
    it->second.scale = s;
}
glm::vec2 Material::textureScale(std::string_view n) const {
    auto it = textures_.find(n);
    // The fallback is 1, not the usual zero, because a zero scale would map the whole surface to
    // one point of the texture.
    return it == textures_.end() ? glm::vec2(1.0f) : it->second.scale;
}
void Material::setCubeMap(std::string_view n, std::shared_ptr<CubeMap> c) { cubes_.insert_or_assign(std::string(n), std::move(c)); }
std::shared_ptr<CubeMap> Material::getCubeMap(std::string_view n) const {
    auto it = cubes_.find(n);
    return it == cubes_.end() ? nullptr : it->second;
}
// Tests for the entry, not its value: defaults count, and so does a texture or cube map that was
// set to null.
bool Material::hasProperty(std::string_view n) const {
    return floats_.count(n) || vectors_.count(n) || textures_.count(n) || cubes_.count(n);
}

// Stricter than setShader: an unknown shader in a file is an error here, not a fallback to
// Standard. Shorthand keys such as "color" are applied first and the named sections after them, so
// if "color" and colors._Color are both given, the section's value wins.
std::shared_ptr<Material> Material::parse(const json& desc, const std::string& file, const std::string& name) {
    LoadContext ctx;
    ctx.file = file;
    ctx.objectPath = "material " + name;
    std::string shader = desc.value("shader", "Standard");
    if (!knownShader(shader)) throw ContentError(file + ": unknown shader \"" + shader + "\"");
    auto m = create(shader, name);
    auto loadTexture = [&](const json& j, const std::string& what) -> std::shared_ptr<Texture> {
        if (!j.is_string()) throw ContentError(file + ": " + what + " must be a texture name");
        // An empty name is accepted and means no texture, while a name that can't be found is an
        // error.
        if (j.get<std::string>().empty()) return nullptr;
        auto t = Resources::load<Texture>(j.get<std::string>());
        if (!t) throw ContentError(file + ": no texture named \"" + j.get<std::string>() + "\" (" + what + ")");
        return t;
    };
    // Returns null for an absent section, so each caller's if skips it. The pointer refers into
    // desc and is valid as long as desc is.
    auto section = [&](const char* key) -> const json* {
        auto it = desc.find(key);
        if (it == desc.end()) return nullptr;
        if (!it->is_object()) throw ContentError(file + ": \"" + std::string(key) + "\" must be an object");
        return &*it;
    };
    try {
        for (auto it = desc.begin(); it != desc.end(); ++it) {
            const std::string& key = it.key();
            // ctx is shared by all the codec calls, so the field name must be updated before each
            // one for an error to point at the right key.
            ctx.fieldName = key;
            // These are handled outside this loop. A new section must be added to this list as
            // well, or it would be rejected as an unknown key.
            if (key == "shader" || key == "floats" || key == "vectors" || key == "colors" || key == "textures" ||
                key == "cubeMaps") {
                continue;
            } else if (key == "color") {
                Color c;
                FieldCodec<Color>::load(c, *it, ctx);
                m->setColor(c);
            } else if (key == "mainTexture") {
                m->setMainTexture(loadTexture(*it, key));
            } else if (key == "mainTextureOffset" || key == "mainTextureScale") {
                glm::vec2 v;
                FieldCodec<glm::vec2>::load(v, *it, ctx);
                if (key == "mainTextureOffset") m->setMainTextureOffset(v);
                else m->setMainTextureScale(v);
            } else if (key == "renderQueue") {
                // A value that isn't a number throws a JSON exception, which the catch below turns
                // into a ContentError with the file name.
                m->renderQueue = it->get<int>();
            } else {
                throw ContentError(file + ": unknown material key \"" + key + "\"");
            }
        }
        if (const json* fs = section("floats"))
            for (auto it = fs->begin(); it != fs->end(); ++it) {
                ctx.fieldName = it.key();
                m->setFloat(it.key(), jsonNumber(*it, ctx));
            }
        if (const json* vs = section("vectors"))
            for (auto it = vs->begin(); it != vs->end(); ++it) {
                ctx.fieldName = it.key();
                // Components not given stay zero, so [1, 2] becomes (1, 2, 0, 0). The size check
                // keeps the index within the four components.
                glm::vec4 v(0.0f);
                if (!it->is_array() || it->size() < 2 || it->size() > 4) ctx.fail("expected an array of 2 to 4 numbers");
                for (size_t i = 0; i < it->size(); ++i) v[(int)i] = jsonNumber((*it)[i], ctx);
                m->setVector(it.key(), v);
            }
        // Read after "vectors", so a name present in both sections ends up with its colour value.
        if (const json* cs = section("colors"))
            for (auto it = cs->begin(); it != cs->end(); ++it) {
                ctx.fieldName = it.key();
                Color c;
                FieldCodec<Color>::load(c, *it, ctx);
                m->setColor(it.key(), c);
            }
        // setTexture leaves the slot's offset and scale alone, so mainTextureScale still applies
        // when the texture itself comes from textures._MainTex.
        if (const json* ts = section("textures"))
            for (auto it = ts->begin(); it != ts->end(); ++it) m->setTexture(it.key(), loadTexture(*it, it.key()));
        if (const json* cs = section("cubeMaps"))
            for (auto it = cs->begin(); it != cs->end(); ++it) {
                if (!it->is_string()) throw ContentError(file + ": cube map \"" + it.key() + "\" must be a name");
                auto c = Resources::load<CubeMap>(it->get<std::string>());
                if (!c) throw ContentError(file + ": no cube map named \"" + it->get<std::string>() + "\"");
                m->setCubeMap(it.key(), c);
            }
    } catch (const json::exception& e) {
        throw ContentError(file + ": " + e.what());
    }
    return m;
}

}  // namespace sky
