/*
 * Turns a set of surface features into a compiled shader program. The features are packed into an
 * integer key; on a miss in the map they also become #define lines ahead of the shared lit source.
 * Key and defines have to agree: a feature that changed the defines but not the key would return a
 * cached program built for something else.
 */
#include "engine/render/gl/LitPrograms.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/Shaders.h"

namespace sky::gl {

uint32_t LitFeatures::key() const {
    // Unlit surfaces need none of the lighting features: one program each way.
    const uint32_t colors = (vertexColor ? 1u << 14 | (flatColor ? 1u << 15 : 0u) : 0u) | (flatNormal ? 1u << 16 : 0u);
    // Example: unlit, textured, linear fog and vertex colours give 1 + 2 + 8 + 16384 = 16395.
    // Shadow, highlight, rim and clear coat are left out here because get() defines them as 0 for
    // unlit surfaces.
    if (unlit) return 1u | (texture ? 2u : 0u) | (water ? 4u : 0u) | (uint32_t)fog << 3 | colors;
    return colors | (texture ? 2u : 0u) | (water ? 4u : 0u) | (uint32_t)fog << 3 | (uint32_t)shadow << 7 |
           (specular ? 1u << 9 | (uint32_t)reflect << 10 : 0u) | (rim ? 1u << 12 : 0u) | (clearCoat ? 1u << 13 : 0u);
}

LitPrograms::LitPrograms() = default;
LitPrograms::~LitPrograms() = default;

Program& LitPrograms::get(const LitFeatures& f) {
    uint32_t key = f.key();
    auto it = programs_.find(key);
    if (it != programs_.end()) return *it->second;
    const bool lit = !f.unlit;
    auto def = [](const char* name, int v) { return std::string("#define ") + name + " " + std::to_string(v) + "\n"; };
    const bool specular = lit && f.specular, clearCoat = specular && f.clearCoat;
    // Reflections come with the highlight: a surface glossy enough for one has the other.
    const int reflect = specular ? f.reflect : 0;
    const bool rim = lit && f.rim;
    std::string prefix = "#version 330 core\n" + def("SHADOW", lit ? f.shadow : 0) + def("TEXTURE", f.texture) +
                         def("WATER", f.water) + def("UNLIT", f.unlit) + def("SPECULAR", specular) +
                         def("CLEARCOAT", clearCoat) + def("REFLECT", reflect) + def("RIM", rim) + def("FOG", f.fog) + def("VERTEX_COLOR", f.vertexColor) +
                         def("FLAT_COLOR", f.vertexColor && f.flatColor) + def("FLAT_NORMAL", f.flatNormal) +
                         def("NEEDS_VIEW", specular || reflect != 0 || rim);
    // The prefix goes first because GLSL wants #version ahead of other code.
    auto p = std::make_unique<Program>("lit", prefix + shaders::kLitVertex, prefix + shaders::kLitFragment);
    Log::debug("lit program " + std::to_string(programs_.size() + 1) + " built (features " + std::to_string(key) + ")");
    p->use();
    p->set("uMainTex", 0);
    p->set("uShadowMap", 1);
    p->set("uReflectCube", 2);
    // The map owns the program through a pointer, so the reference stays valid as more programs
    // are added.
    return *programs_.emplace(key, std::move(p)).first->second;
}

}  // namespace sky::gl
