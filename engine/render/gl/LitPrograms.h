#pragma once
// The lit programs, one a combination of features (shadow, texture, water, unlit,
// highlight, reflection kind, fog kind, rim light, clear coat, vertex colour,
// flat colour or normal), each
// built the first time a draw needs it and kept for the context's life.
#include <cstdint>
#include <map>
#include <memory>

namespace sky::gl {

class Program;

struct LitFeatures {
    int shadow = 0;    // 0 none, 1 the shadow map
    bool texture = false, water = false, unlit = false, specular = false;
    int reflect = 0;   // 0 none, 1 the sky gradient, 2 a cube map
    int fog = 0;       // 0 off, 1 linear, 2 exponential, 3 exponential squared
    bool rim = false, clearCoat = false;
    bool vertexColor = true;  // false: the mesh's vertices are all white, the material's colour alone counts
    bool flatColor = false, flatNormal = false;  // taken from a triangle's corner, not blended per pixel

    uint32_t key() const;
};

class LitPrograms {
public:
    LitPrograms();
    ~LitPrograms();
    // Built on first use; samplers fixed to units 0 (main), 1 (shadow map), 2 (cube map).
    Program& get(const LitFeatures& f);
    size_t count() const { return programs_.size(); }

private:
    std::map<uint32_t, std::unique_ptr<Program>> programs_;
};

}  // namespace sky::gl
