/*
 * Generates the built-in meshes in code and hands them out by type. The shape builders add
 * vertices with outward normals, and addTriangle picks the winding from those normals, so a
 * builder may list corners in either direction. Calling build makes a fresh mesh, while get keeps
 * one shared copy per type. Names are converted to types and back by parse and name.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

namespace sky {
namespace {

// The normal may have any length except zero, as it is normalised here. Vertex colour starts
// white, which leaves a multiplied tint unchanged.
uint32_t addVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.vertices.push_back({p, glm::normalize(n), uv, glm::vec4(1.0f)});
    return (uint32_t)m.vertices.size() - 1;
}

// Adds a triangle facing the way its vertex normals point (clockwise seen from the front).
void addTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vertex &va = m.vertices[a], &vb = m.vertices[b], &vc = m.vertices[c];
    glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // A negative dot product means the corners run against the normals, and swapping two of them
    // reverses the winding. A triangle without area gives zero and stays as listed.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat four-cornered face; corners in order around the edge.
void addQuad(Mesh& m, std::array<glm::vec3, 4> p, glm::vec3 n, std::array<glm::vec2, 4> uv) {
    // Every face gets its own four vertices, so neighbouring faces keep separate normals and the
    // edge between them shades hard.
    uint32_t i[4];
    for (int k = 0; k < 4; ++k) i[k] = addVertex(m, p[k], n, uv[k]);
    // Splits along the diagonal from corner 0 to corner 2, so the corners must go round the edge
    // and not zigzag.
    addTriangle(m, i[0], i[1], i[2]);
    addTriangle(m, i[0], i[2], i[3]);
}

// Matches the corner order used by addQuad callers: along u first, then up v.
constexpr std::array<glm::vec2, 4> kQuadUv = {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)};

Mesh box() {
    Mesh m("box");
    const float h = 0.5f;
    // Each face: normal, then two axes spanning it (u across, v up the face).
    struct Face { glm::vec3 n, u, v; };
    const Face faces[] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                          {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const Face& f : faces) {
        glm::vec3 c = f.n * h;
        // For the +X face the centre is (0.5, 0, 0) and the first corner comes out at (0.5, -0.5,
        // -0.5).
        addQuad(m, {c - f.u * h - f.v * h, c + f.u * h - f.v * h, c + f.u * h + f.v * h, c - f.u * h + f.v * h}, f.n,
                kQuadUv);
    }
    return m;
}

Mesh plane() {
    Mesh m("plane");
    addQuad(m, {glm::vec3(-0.5f, 0, -0.5f), glm::vec3(0.5f, 0, -0.5f), glm::vec3(0.5f, 0, 0.5f), glm::vec3(-0.5f, 0, 0.5f)},
            {0, 1, 0}, kQuadUv);
    return m;
}

Mesh wedge() {
    Mesh m("wedge");
    const float h = 0.5f;
    // Raised corners exist only at +Z; at -Z the slope meets the base in a single edge, so there
    // is no front wall.
    glm::vec3 fbl(-h, -h, -h), fbr(h, -h, -h), bbl(-h, -h, h), bbr(h, -h, h), btl(-h, h, h), btr(h, h, h);
    addQuad(m, {fbl, fbr, bbr, bbl}, {0, -1, 0}, kQuadUv);                                   // bottom
    addQuad(m, {bbr, bbl, btl, btr}, {0, 0, 1}, kQuadUv);                                    // back wall
    // Height grows with z at 45 degrees, so the outward normal tilts up and towards -Z.
    addQuad(m, {fbl, fbr, btr, btl}, glm::normalize(glm::vec3(0, 1, -1)), kQuadUv);          // slope
    for (float x : {-h, h}) {                                                                // sides
        glm::vec3 n(x > 0 ? 1.0f : -1.0f, 0, 0);
        uint32_t a = addVertex(m, {x, -h, -h}, n, {0, 0});
        uint32_t b = addVertex(m, {x, -h, h}, n, {1, 0});
        uint32_t c = addVertex(m, {x, h, h}, n, {1, 1});
        addTriangle(m, a, b, c);
    }
    return m;
}

// A ring of vertices at height y with radius r; the normal is given per vertex.
constexpr int kSegments = 24;

Mesh sphere() {
    Mesh m("sphere");
    const int rings = 16;
    for (int r = 0; r <= rings; ++r) {
        float phi = glm::pi<float>() * (float)r / rings;  // 0 at the top
        // Runs one step past the last segment: the seam column is stored twice, with u 0 and u 1,
        // so the texture does not run backwards across the final segment. Each ring therefore has
        // 25 vertices.
        for (int s = 0; s <= kSegments; ++s) {
            float theta = glm::two_pi<float>() * (float)s / kSegments;
            glm::vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
            addVertex(m, n * 0.5f, n, {(float)s / kSegments, 1.0f - (float)r / rings});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            uint32_t a = r * (kSegments + 1) + s, b = a + 1, c = a + kSegments + 1, d = c + 1;
            // The first and last rings collapse into the poles, where one triangle of each cell
            // would have no area. Skipping those leaves 720 triangles.
            if (r != 0) addTriangle(m, a, b, c);
            if (r != rings - 1) addTriangle(m, b, d, c);
        }
    return m;
}

void addCap(Mesh& m, float y, float radius) {
    // The sign of y decides which way the cap faces, so one function serves both ends.
    glm::vec3 n(0, y > 0 ? 1.0f : -1.0f, 0);
    uint32_t centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = (uint32_t)m.vertices.size();
    for (int s = 0; s <= kSegments; ++s) {
        float t = glm::two_pi<float>() * (float)s / kSegments;
        // The rim is not shared with the wall, whose normals point sideways instead of along Y.
        addVertex(m, {radius * std::sin(t), y, radius * std::cos(t)}, n, {0.5f + 0.5f * std::sin(t), 0.5f + 0.5f * std::cos(t)});
    }
    for (int s = 0; s < kSegments; ++s) addTriangle(m, centre, first + s, first + s + 1);
}

// Side wall from y0 to y1 (normals outward, optionally tilted for hemispheres).
void addWall(Mesh& m, float y0, float r0, glm::vec3 (*normalAt)(float theta, float t), float y1, float r1, float v0, float v1) {
    // Indices are offset by the vertices already in the mesh, so a wall can be added after other
    // pieces.
    uint32_t first = (uint32_t)m.vertices.size();
    for (int k = 0; k < 2; ++k) {
        float y = k ? y1 : y0, r = k ? r1 : r0;
        for (int s = 0; s <= kSegments; ++s) {
            float t = glm::two_pi<float>() * (float)s / kSegments;
            // The callback receives the angle and 0 for the first row or 1 for the second.
            addVertex(m, {r * std::sin(t), y, r * std::cos(t)}, normalAt(t, (float)k), {(float)s / kSegments, k ? v1 : v0});
        }
    }
    for (int s = 0; s < kSegments; ++s) {
        // In an empty mesh the first cell uses vertices 0 and 1 below and 25 and 26 above.
        uint32_t a = first + s, b = a + 1, c = a + kSegments + 1, d = c + 1;
        addTriangle(m, a, b, c);
        addTriangle(m, b, d, c);
    }
}

Mesh cylinder() {
    Mesh m("cylinder");
    // The normal has no Y part and ignores the row, since a straight wall does not tilt.
    addWall(m, -0.5f, 0.5f, [](float t, float) { return glm::vec3(std::sin(t), 0, std::cos(t)); }, 0.5f, 0.5f, 0, 1);
    addCap(m, 0.5f, 0.5f);
    addCap(m, -0.5f, 0.5f);
    return m;
}

Mesh capsule() {
    Mesh m("capsule");
    const float radius = 0.5f, half = 0.5f;  // straight part from -0.5 to 0.5, caps add 0.5 each
    const int rings = 8;
    uint32_t cols = kSegments + 1;
    // One strip of rings from the bottom pole to the top pole; the middle two rings bound the wall.
    for (int r = 0; r <= 2 * rings + 1; ++r) {
        // Rings 0 to 8 form the lower half and 9 to 17 the upper. Rings 8 and 9 both have full
        // radius, at y -0.5 and 0.5, and the cells between them make the straight wall.
        bool upper = r > rings;
        int k = upper ? r - rings - 1 : r;  // 0..rings within each half
        // Elevation from the equator: the lower half runs from 90 degrees down to 0, the upper
        // from 0 up to 90.
        float phi = upper ? glm::half_pi<float>() * (float)k / rings : glm::half_pi<float>() * (1.0f - (float)k / rings);
        float ringRadius = radius * std::cos(phi);
        float y = (upper ? half : -half) + (upper ? 1.0f : -1.0f) * radius * std::sin(phi);
        for (int s = 0; s <= kSegments; ++s) {
            float t = glm::two_pi<float>() * (float)s / kSegments;
            glm::vec3 n(std::cos(phi) * std::sin(t), (upper ? 1.0f : -1.0f) * std::sin(phi), std::cos(phi) * std::cos(t));
            // Height runs from -1 to 1, so v covers 0 to 1 over the whole capsule.
            addVertex(m, {ringRadius * std::sin(t), y, ringRadius * std::cos(t)}, n, {(float)s / kSegments, (y + 1.0f) / 2.0f});
        }
    }
    for (int r = 0; r < 2 * rings + 1; ++r)
        for (int s = 0; s < kSegments; ++s) {
            uint32_t a = r * cols + s, b = a + 1, c = a + cols, d = c + 1;
            // As on the sphere, the triangles that would collapse at either pole are left out.
            if (r != 0) addTriangle(m, a, b, c);
            if (r != 2 * rings) addTriangle(m, b, d, c);
        }
    return m;
}

}  // namespace

Mesh Primitives::build(PrimitiveType type) {
    Mesh m;
    switch (type) {
        case PrimitiveType::Box: m = box(); break;
        case PrimitiveType::Plane: m = plane(); break;
        case PrimitiveType::Sphere: m = sphere(); break;
        case PrimitiveType::Cylinder: m = cylinder(); break;
        case PrimitiveType::Capsule: m = capsule(); break;
        case PrimitiveType::Wedge: m = wedge(); break;
    }
    // Comes after the builder has finished, because the helpers write straight into the vertex and
    // index lists.
    m.changed();
    return m;
}

std::shared_ptr<const Mesh> Primitives::get(PrimitiveType type) {
    // One slot per PrimitiveType, indexed by its value; a new type needs a larger array here.
    static std::array<std::shared_ptr<const Mesh>, 6> cache;
    auto& slot = cache[(size_t)type];
    if (!slot) slot = std::make_shared<const Mesh>(build(type));
    return slot;
}

std::optional<PrimitiveType> Primitives::parse(std::string_view name) {
    std::string n(name);
    // Taking unsigned char matters: tolower is undefined for negative values other than EOF.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    // Some shapes accept a second name, while an unknown name gives nullopt and leaves the choice
    // to the caller.
    if (n == "box" || n == "cube") return PrimitiveType::Box;
    if (n == "plane" || n == "quad") return PrimitiveType::Plane;
    if (n == "sphere") return PrimitiveType::Sphere;
    if (n == "cylinder") return PrimitiveType::Cylinder;
    if (n == "capsule") return PrimitiveType::Capsule;
    if (n == "wedge" || n == "ramp") return PrimitiveType::Wedge;
    return std::nullopt;
}

// Gives the main name of each type, which parse turns back into the same type.
const char* Primitives::name(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Box: return "box";
        case PrimitiveType::Plane: return "plane";
        case PrimitiveType::Sphere: return "sphere";
        case PrimitiveType::Cylinder: return "cylinder";
        case PrimitiveType::Capsule: return "capsule";
        case PrimitiveType::Wedge: return "wedge";
    }
    return "box";
}

}  // namespace sky
