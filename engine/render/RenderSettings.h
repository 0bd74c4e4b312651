#pragma once
// Scene-wide look: the sky material, fog, ambient light and the default reflection
// source. Each scene load resets them to the scene file's "settings" (defaults for the
// keys it leaves out); game code may change them at any time. A value code sets while a
// scene is waking up (in awake or onEnable) wins over that scene's file.
//
// Scene settings keys:
//   "sky":        "Skies/Clear Day"            a material resource name; null: no sky
//   "fog":        false | {"enabled": true, "color": "#9fb4c8", "mode": "Linear" |
//                 "Exponential" | "ExponentialSquared", "density": 0.01, "start": 0, "end": 300}
//   "ambient":    "sky" | [r, g, b] | "#rrggbb" | {"mode": "sky" | "flat", "color": ..., "intensity": 1}
//   "reflection": "sky" | {"mode": "sky" | "custom", "cubeMap": "HDRStudioCubeMap" | null, "intensity": 1}
#include <memory>

#include "engine/core/Color.h"

namespace sky {

class Material;
class CubeMap;
class Scene;

enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class AmbientMode { Skybox, Flat };
enum class ReflectionMode { Skybox, Custom };

class RenderSettings {
public:
    static std::shared_ptr<Material> skybox();
    static void setSkybox(std::shared_ptr<Material> material);  // null: cameras clear to their background colour
    static std::shared_ptr<Material> defaultSkybox();            // a built-in daylight gradient

    static bool fog();
    static void setFog(bool on);
    static Color fogColor();
    static void setFogColor(const Color& c);
    static FogMode fogMode();
    static void setFogMode(FogMode m);
    static float fogDensity();
    static void setFogDensity(float d);
    static float fogStartDistance();
    static void setFogStartDistance(float d);
    static float fogEndDistance();
    static void setFogEndDistance(float d);

    static AmbientMode ambientMode();
    static void setAmbientMode(AmbientMode m);
    static Color ambientLight();  // the flat colour
    static void setAmbientLight(const Color& c);
    static float ambientIntensity();
    static void setAmbientIntensity(float i);

    // Skybox: reflections show the sky. Custom: they show customReflection(), or nothing
    // when it is null.
    static ReflectionMode defaultReflectionMode();
    static void setDefaultReflectionMode(ReflectionMode m);
    static std::shared_ptr<CubeMap> customReflection();
    static void setCustomReflection(std::shared_ptr<CubeMap> cube);
    static float reflectionIntensity();
    static void setReflectionIntensity(float i);

    // For the render system: at each scene load. Throws ContentError on bad values.
    static void applySceneSettings(const Scene& scene);
    static void resetToDefaults();
};

}  // namespace sky
