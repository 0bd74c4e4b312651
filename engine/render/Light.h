#pragma once
// The scene's sun: a directional light shining along its object's +Z. The renderer
// lights with the first enabled one; its shadows are none, hard or soft (soft falls back
// to hard at medium quality; low quality draws no shadows at all).
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace sky {

enum class LightShadows { None, Hard, Soft };

class Light : public Component {
    SKY_TYPE(Light, Component)
public:
    Color color = Color::white();
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 1.0f;   // 0: shadows invisible, 1: only ambient light in shadow
    float shadowBias = 0.05f;      // world units along the light
    float shadowNormalBias = 0.4f; // texels along the surface normal

    static Light* main();  // null when the scene has no enabled light
    static std::vector<Light*> allLights();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace sky
