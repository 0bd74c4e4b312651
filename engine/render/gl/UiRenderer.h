#pragma once
// Draws ImGui's draw data (the HUD, menus, overlays, the inspector) over the frame, made
// for the software rasteriser, where every pixel costs: solid fills (the atlas's white
// pixel) skip the texture fetch, fully opaque fills are written without blending, colours
// that do not change across a triangle are not interpolated, and scissoring is on only
// where a command clips. Triangles keep their order, so what overlaps looks the same.
// All vertices and indices of a frame go up in one upload (a buffer written again after
// a draw used it would make the rasteriser finish the frame so far and wait).
#include <cstdint>
#include <memory>
#include <vector>

struct ImDrawData;
struct ImDrawList;
struct ImDrawVert;

namespace sky::gl {

class Program;

class UiRenderer {
public:
    UiRenderer();  // throws std::runtime_error when a shader does not build
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Uploads the font atlas of ImGui's current context (and gives it its texture id);
    // its CPU pixels are dropped afterwards.
    void uploadFonts();
    // Into the bound framebuffer of fbWidth x fbHeight pixels.
    void render(ImDrawData& data, int fbWidth, int fbHeight);

    // How a run of triangles is drawn.
    enum class Kind : uint8_t {
        Skip,            // every vertex fully transparent: changes no pixel
        SolidOpaque,     // one colour, alpha 1, atlas white pixel: no texture, no blending
        Solid,           // one colour, white pixel: no texture
        SolidShaded,     // colours differ across it (fringes, gradients), white pixel
        Textured,        // one colour times the texture
        TexturedShaded,  // colours differ, times the texture
    };
    // One triangle's kind; `solidUv` says the command samples the font atlas, whose white
    // pixel is `white` (a solid fill there is a vertex on that uv).
    static Kind classify(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c, bool solidUv, float whiteU,
                         float whiteV);

    // Draws of the last frame, for the inspector and the tests.
    int drawCalls() const { return drawCalls_; }

private:
    struct State {
        int program = -1;
        unsigned texture = ~0u;  // not known
        int blend = -1;          // 0 off, 1 on, -1 not yet set
        int scissor[4] = {-1, -1, -1, -1};  // x, y, w, h; w < 0 off
    };
    void setup(const ImDrawData& data, int fbWidth, int fbHeight);
    void drawList(const ImDrawList& list, int vertexBase, int indexBase, const ImDrawData& data, int fbWidth,
                  int fbHeight);
    void drawRun(Kind kind, unsigned texture, int firstIndex, int count, int baseVertex);

    std::unique_ptr<Program> programs_[4];  // solid, solid shaded, textured, textured shaded
    unsigned vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    unsigned fontTexture_ = 0;
    std::vector<unsigned char> vertices_, indices_;
    float projection_[16] = {};
    State state_;
    int drawCalls_ = 0;
};

}  // namespace sky::gl
