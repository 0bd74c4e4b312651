/*
 * Builds triangle groups from closed grids of points and prints them as model text. The three grid
 * builders all start from gridShape, which works out winding and smooth normals for the whole
 * grid, and differ in how they copy its result into groups: shared points, points split over two
 * groups, or separate points per triangle. Each appends to what a group already holds, so many
 * shapes can share one colour before groupsText writes them.
 */
#include "common/ModelGroups.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace toolmodel {
namespace {
V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 add(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 normalized(V3 a) {
    double l = std::sqrt(dot(a, a));
    // A point whose faces are all degenerate has no direction of its own; it gets straight up
    // rather than a division by zero.
    return l > 1e-12 ? V3{a.x / l, a.y / l, a.z / l} : V3{0, 1, 0};
}

std::string number(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    // -0.0004 rounds to -0.0, which equals 0 and would print with a sign; assigning plain 0
    // removes it.
    if (r == 0) r = 0;  // no "-0"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", r);
    // There are always three decimals, so stripping zeros stops at the point at the latest: 1.500
    // becomes 1.5, and 10.000 becomes 10 rather than 1.
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

namespace {
// The grid's triangles, wound to face outward, and a smooth normal for each point.
struct GridShape {
    std::vector<uint32_t> tris;
    std::vector<V3> normals;
};

GridShape gridShape(const std::vector<V3>& pts, int rows, int cols) {
    GridShape s;
    std::vector<uint32_t>& tris = s.tris;
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // a and b are neighbours in one row, d and e the points after them in the next; the
            // modulo joins the last column to the first. Each cell adds exactly six indices, which
            // the two-group addGrid relies on to find a triangle's row.
            uint32_t a = r * cols + c, b = r * cols + (c + 1) % cols, d = (r + 1) * cols + c, e = (r + 1) * cols + (c + 1) % cols;
            tris.insert(tris.end(), {a, d, b, b, d, e});
        }
    // The shape is closed, so its signed volume says which way the grid runs.
    double volume = 0;
    // Sums six times the signed volume. Only its sign matters, and for a closed shape it doesn't
    // depend on where the origin lies.
    for (size_t t = 0; t < tris.size(); t += 3) volume += dot(pts[tris[t]], cross(pts[tris[t + 1]], pts[tris[t + 2]]));
    if (volume < 0)
        for (size_t t = 0; t < tris.size(); t += 3) std::swap(tris[t + 1], tris[t + 2]);
    // Normals are the area-weighted face normals around each point.
    std::vector<V3> acc(pts.size());
    for (size_t t = 0; t < tris.size(); t += 3) {
        // Left at its full length, twice the triangle's area, so large faces weigh more and flat
        // ones add nothing.
        V3 n = cross(sub(pts[tris[t + 1]], pts[tris[t]]), sub(pts[tris[t + 2]], pts[tris[t]]));
        for (int k = 0; k < 3; ++k) acc[tris[t + k]] = add(acc[tris[t + k]], n);
    }
    // Points at the same place (a pole row, a seam) share one normal.
    for (size_t i = 0; i < pts.size(); ++i)
        for (size_t j = i + 1; j < pts.size() && j < i + (size_t)cols + 1; ++j) {
            V3 d = sub(pts[i], pts[j]);
            // The distance is squared, so this means closer than 1e-7.
            if (dot(d, d) < 1e-14) {
                V3 s2 = add(acc[i], acc[j]);
                acc[i] = acc[j] = s2;
            }
        }
    for (const V3& n : acc) s.normals.push_back(normalized(n));
    return s;
}

// The cross product is twice the area, so this drops triangles under about 5e-9 in area, such as
// those with two corners on a pole.
bool degenerate(const std::vector<V3>& pts, const uint32_t* t) {
    V3 n = cross(sub(pts[t[1]], pts[t[0]]), sub(pts[t[2]], pts[t[0]]));
    return dot(n, n) < 1e-16;
}
}  // namespace

void addGrid(Group& g, const std::vector<V3>& pts, int rows, int cols) {
    GridShape s = gridShape(pts, rows, cols);
    // Degenerate triangles (at the poles) are dropped; the points nothing uses stay harmless.
    const uint32_t base = (uint32_t)g.positions.size();
    for (size_t i = 0; i < pts.size(); ++i) {
        g.positions.push_back(pts[i]);
        g.normals.push_back(s.normals[i]);
    }
    for (size_t t = 0; t < s.tris.size(); t += 3) {
        if (degenerate(pts, &s.tris[t])) continue;
        // Triangles index pts from 0, while the group may hold earlier shapes, hence the shift by
        // base.
        for (int k = 0; k < 3; ++k) g.indices.push_back(base + s.tris[t + k]);
    }
}

void addGrid(Group& upper, Group& lower, const std::vector<V3>& pts, int rows, int cols, int splitRow) {
    GridShape s = gridShape(pts, rows, cols);
    // Each group gets the points its triangles use; the rows they share keep one normal.
    std::vector<uint32_t> upperIndex(pts.size(), UINT32_MAX), lowerIndex(pts.size(), UINT32_MAX);
    for (size_t t = 0; t < s.tris.size(); t += 3) {
        if (degenerate(pts, &s.tris[t])) continue;
        // t counts six indices per cell, skipped triangles included: with 8 columns, t = 96 is
        // cell 16, in row 2. The row number alone picks the group, so the grid must start at the
        // end meant for upper.
        const int row = (int)(t / 6) / cols;
        Group& g = row < splitRow ? upper : lower;
        std::vector<uint32_t>& index = row < splitRow ? upperIndex : lowerIndex;
        for (int k = 0; k < 3; ++k) {
            uint32_t p = s.tris[t + k];
            if (index[p] == UINT32_MAX) {
                // A point on the split row is copied once into each group with the same normal, so
                // the shading runs on across the colour change.
                index[p] = (uint32_t)g.positions.size();
                g.positions.push_back(pts[p]);
                g.normals.push_back(s.normals[p]);
            }
            g.indices.push_back(index[p]);
        }
    }
}

void addFacets(Group& g, const std::vector<V3>& pts, int rows, int cols) {
    GridShape s = gridShape(pts, rows, cols);
    for (size_t t = 0; t < s.tris.size(); t += 3) {
        if (degenerate(pts, &s.tris[t])) continue;
        const V3 &a = pts[s.tris[t]], &b = pts[s.tris[t + 1]], &c = pts[s.tris[t + 2]];
        // Degenerate triangles are already skipped, so the upward fallback in normalized is not
        // reached here.
        const V3 n = normalized(cross(sub(b, a), sub(c, a)));
        for (const V3& p : {a, b, c}) {
            // Nothing is shared: each corner gets a new point, and its index is the number of
            // points before it.
            g.indices.push_back((uint32_t)g.positions.size());
            g.positions.push_back(p);
            g.normals.push_back(n);
        }
    }
}

std::string groupsText(const std::vector<Group>& groups) {
    std::string out = "{\"model\": {\"groups\": [\n";
    bool first = true;
    for (const Group& g : groups) {
        if (g.indices.empty()) continue;
        // The comma depends on what was written, not on the position in the list, because groups
        // without triangles are skipped and the first may be one of them.
        if (!first) out += ",\n";
        first = false;
        out += " {\"color\": \"" + g.color + "\",\n  \"positions\": [";
        for (size_t i = 0; i < g.positions.size(); ++i)
            out += (i ? "," : "") + number(g.positions[i].x) + "," + number(g.positions[i].y) + "," + number(g.positions[i].z);
        out += "],\n  \"normals\": [";
        for (size_t i = 0; i < g.normals.size(); ++i)
            out += (i ? "," : "") + number(g.normals[i].x) + "," + number(g.normals[i].y) + "," + number(g.normals[i].z);
        out += "],\n  \"indices\": [";
        for (size_t i = 0; i < g.indices.size(); ++i) out += (i ? "," : "") + std::to_string(g.indices[i]);
        out += "]}";
    }
    out += "\n]}}\n";
    return out;
}

}  // namespace toolmodel
