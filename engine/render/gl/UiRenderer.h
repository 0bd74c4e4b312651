#pragma once
// Draws ImGui's draw data (the HUD, menus, overlays, the inspector) over the frame, made
// for the software rasteriser, where every pixel costs: solid fills (the atlas's white
// pixel) skip the texture fetch, colours that do not change across a triangle are not
// interpolated, and scissoring is on only where a command clips. Within a command,
// triangles of one kind are drawn together where that moves nothing over or under what
// it overlaps (each draw costs the game thread more than its pixels), so the picture is
// the same. All vertices and indices of a frame go up in one upload (a buffer written
// again after a draw used it would make the rasteriser finish the frame so far and wait).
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
        Solid,           // one colour on the atlas's white pixel: no texture
        SolidShaded,     // colours differ across it (fringes, gradients), white pixel
        Textured,        // one colour times the texture
        TexturedShaded,  // colours differ, times the texture
    };
    // One triangle's kind; `solidUv` says the command samples the font atlas, whose white
    // pixel is at (whiteU, whiteV): a solid fill has every vertex on it.
    static Kind classify(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c, bool solidUv, float whiteU,
                         float whiteV);

    // Draw calls of the last frame.
    int drawCalls() const { return drawCalls_; }

private:
    struct Op;     // a draw, a callback or a state reset, in the order they happen
    struct Batch;  // triangles of one kind that may be drawn together
    struct State {
        int program = -1;
        unsigned texture = ~0u;  // not known
        int scissor[4] = {-1, -1, -1, -1};  // x, y, w, h; w < 0 off
    };
    void setup(const ImDrawData& data, int fbWidth, int fbHeight);
    void plan(const ImDrawList& list, int vertexBase, const ImDrawData& data, int fbWidth, int fbHeight);
    void draw(const Op& op);

    std::unique_ptr<Program> programs_[4];  // solid, solid shaded, textured, textured shaded
    unsigned vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    unsigned fontTexture_ = 0;
    std::vector<Op> ops_;
    std::vector<Batch> batches_;
    std::vector<ImDrawVert> vertices_;
    std::vector<uint16_t> indices_;
    State state_;
    int drawCalls_ = 0;
};

}  // namespace sky::gl
