#pragma once
// How a surface looks: a shader by name and its named properties. Resources of kind
// "material" (assets/resources/NAME.json):
//   {"material": {"shader": "Standard", "color": "#cc2020", "mainTexture": "Textures/Road",
//                 "mainTextureOffset": [0, 0], "mainTextureScale": [4, 1],
//                 "floats": {"_Glossiness": 0.3}, "vectors": {"WaveSpeed": [1, 0, 0.5, 0]},
//                 "colors": {"_EmissionColor": "#000000"}, "cubeMaps": {"_Tex": "HDRStudioCubeMap"}}}
// Shaders and the properties they read:
//   "Standard"          _Color, _MainTex, _Glossiness (0.5), _Metallic (0), _EmissionColor
//   "Transparent"       as Standard, blended by alpha
//   "Unlit", "Unlit/Transparent"   _Color, _MainTex
//   "Water"             as Transparent; _MainTex sampled at uv + _WaveOffset.xy and .zw, _WaveScale
//   "Skybox/Gradient"   _TopColor, _HorizonColor, _BottomColor, _Exponent (0.5), _SunColor,
//                       _SunSize (0.04), _SunIntensity (1)
//   "Skybox/Cubemap"    cube map _Tex, _Tint
//   "Particles/Alpha", "Particles/Additive"   _Color (tint), _MainTex (default: a soft dot)
// Colours and vectors share one store (getVector reads a colour and the reverse); a
// missing property reads as zero.
#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"

namespace sky {

class Texture;
class CubeMap;

enum class ShaderKind { Standard, Transparent, Unlit, UnlitTransparent, Water, SkyboxGradient, SkyboxCubemap,
                        ParticlesAlpha, ParticlesAdditive };

class Material : public Asset {
public:
    static constexpr const char* kAssetKind = "material";
    const char* assetKind() const override { return kAssetKind; }

    explicit Material(std::string shader = "Standard", std::string name = {});
    static std::shared_ptr<Material> create(std::string shader = "Standard", std::string name = {});
    // A copy with every property, named "NAME (Instance)".
    std::shared_ptr<Material> clone() const;

    const std::string& shader() const { return shader_; }
    ShaderKind shaderKind() const { return kind_; }
    // Unknown names fall back to "Standard" with a log line.
    void setShader(std::string shader);
    static bool knownShader(std::string_view shader);
    bool transparent() const;
    bool isSkybox() const { return kind_ == ShaderKind::SkyboxGradient || kind_ == ShaderKind::SkyboxCubemap; }
    bool isParticle() const { return kind_ == ShaderKind::ParticlesAlpha || kind_ == ShaderKind::ParticlesAdditive; }

    // Main colour and texture ("_Color", "_MainTex").
    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }
    glm::vec2 mainTextureOffset() const { return textureOffset("_MainTex"); }
    void setMainTextureOffset(const glm::vec2& o) { setTextureOffset("_MainTex", o); }
    glm::vec2 mainTextureScale() const { return textureScale("_MainTex"); }
    void setMainTextureScale(const glm::vec2& s) { setTextureScale("_MainTex", s); }

    // Named properties.
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInt(std::string_view name, int value) { setFloat(name, (float)value); }
    int getInt(std::string_view name) const { return (int)getFloat(name); }
    void setVector(std::string_view name, const glm::vec4& value);
    glm::vec4 getVector(std::string_view name) const;
    void setColor(std::string_view name, const Color& value);
    Color getColor(std::string_view name) const;
    void setTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    void setTextureOffset(std::string_view name, const glm::vec2& offset);
    glm::vec2 textureOffset(std::string_view name) const;
    void setTextureScale(std::string_view name, const glm::vec2& scale);
    glm::vec2 textureScale(std::string_view name) const;  // (1, 1) when never set
    void setCubeMap(std::string_view name, std::shared_ptr<CubeMap> cube);
    std::shared_ptr<CubeMap> getCubeMap(std::string_view name) const;
    bool hasProperty(std::string_view name) const;

    // Draw order among transparent things: higher draws later.
    int renderQueue = 0;

    // Reads the "material" object of a resource file; throws ContentError naming the file.
    static std::shared_ptr<Material> parse(const nlohmann::json& desc, const std::string& file, const std::string& name);

private:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
    };
    std::string shader_;
    ShaderKind kind_ = ShaderKind::Standard;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, glm::vec4, std::less<>> vectors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<CubeMap>, std::less<>> cubes_;
    void applyDefaults();
};

}  // namespace sky
