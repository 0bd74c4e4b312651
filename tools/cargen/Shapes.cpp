/*
 * Computes the points of shells, lathed shapes and boxes and appends them to a colour group, which
 * may already hold other shapes. Shells and lathes are laid out as rows of points around an axis
 * and handed to addGrid, which makes the triangles, winding and normals. Boxes write their own
 * faces, because shared points would smooth their edges.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace cargen {
using toolmodel::addGrid;

namespace {
constexpr double kPi = 3.14159265358979323846;

V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Signed power: keeps the sign, raises the size.
double spow(double v, double e) { return v < 0 ? -std::pow(-v, e) : std::pow(v, e); }

}  // namespace

void addShell(Group& g, const ShellSpec& s, const ShellDetail& detail) {
    // Small parts (lamps, tubes) need fewer points to look round; thin ones fewer rows.
    const bool small = std::max(s.size.x, std::max(s.size.y, s.size.z)) < 1.0;
    // Being small wins over being thin: a lamp 0.4 by 0.2 by 0.1 gets smallRows, while a bumper
    // 1.8 wide and 0.2 tall gets thinRows.
    const bool thin = std::min(s.size.y, s.size.z) < 0.3;
    const int rows = small ? detail.smallRows : thin ? detail.thinRows : detail.rows;
    const int cols = small ? detail.smallCols : detail.cols;
    const double a = s.size.x / 2, b = s.size.y / 2, c = s.size.z / 2;
    std::vector<V3> pts;
    for (int r = 0; r < rows; ++r) {
        double eta = -kPi / 2 + kPi * r / (rows - 1);
        // The poles are set to exactly 0. The computed cosine there is about 6e-17, and the power
        // 0.3 would raise it to about 1e-5, leaving a tiny ring instead of one place.
        double ce = r == 0 || r == rows - 1 ? 0.0 : spow(std::cos(eta), s.roundY), se = spow(std::sin(eta), s.roundY);
        for (int k = 0; k < cols; ++k) {
            // Stops one step short of the full turn, since addGrid joins the last column to the
            // first.
            double om = -kPi + 2 * kPi * k / cols;
            // Powers below 1 push points toward the box's corners: at 45 degrees 0.707 stays 0.707
            // with power 1 but becomes 0.90 with 0.3.
            double x = ce * spow(std::cos(om), s.roundXZ), y = se, z = ce * spow(std::sin(om), s.roundXZ);
            double up = y > 0 ? y : 0;  // 0 at the middle, 1 at the top
            x *= 1 - s.taperX * up;
            z *= 1 - s.taperZ * up;
            // Divided by c because z is multiplied by c below, so the top moves by exactly rake.
            z += s.rake / c * up;
            // y + 1 is the height above the bottom, so the bottom stays put. With nose 0.25 at z =
            // 1 the top goes from 1 to 0.5, a quarter of the full height of 2. It uses z after
            // taper and rake.
            if (s.nose > 0 && z > 0) y -= s.nose * z * z * (y + 1);
            pts.push_back({s.center.x + a * x, s.center.y + b * y, s.center.z + c * z});
        }
    }
    addGrid(g, pts, rows, cols);
}

void addLathe(Group& g, const std::vector<std::pair<double, double>>& profile, int segments, V3 center) {
    std::vector<V3> pts;
    for (const auto& [x, r] : profile)
        for (int k = 0; k < segments; ++k) {
            double t = 2 * kPi * k / segments;
            pts.push_back({center.x + x, center.y + r * std::cos(t), center.z + r * std::sin(t)});
        }
    addGrid(g, pts, (int)profile.size(), segments);
}

void addBox(Group& g, V3 center, V3 size, double angle) {
    // Each face its own four corners, so the edges stay sharp.
    const double ca = std::cos(angle), sa = std::sin(angle);
    // The turn is about the box's own centre, which is added last; a positive angle carries +y
    // toward +z.
    auto place = [&](V3 p) {
        return V3{center.x + p.x, center.y + p.y * ca - p.z * sa, center.z + p.y * sa + p.z * ca};
    };
    auto turn = [&](V3 n) { return V3{n.x, n.y * ca - n.z * sa, n.y * sa + n.z * ca}; };
    const V3 h{size.x / 2, size.y / 2, size.z / 2};
    const V3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int f = 0; f < 6; ++f) {
        int ax = f / 2;
        double sign = f % 2 ? -1 : 1;
        V3 n{axes[ax].x * sign, axes[ax].y * sign, axes[ax].z * sign};
        V3 u = axes[(ax + 1) % 3], v = axes[(ax + 2) % 3];
        V3 corners[4];
        for (int k = 0; k < 4; ++k) {
            // Walks around the face: (-,-), (+,-), (+,+), (-,+), so corners 0 and 2 are opposite
            // and split it into two triangles.
            double su = k == 1 || k == 2 ? 1 : -1, sv = k >= 2 ? 1 : -1;
            corners[k] = place({n.x * h.x + u.x * su * h.x + v.x * sv * h.x, n.y * h.y + u.y * su * h.y + v.y * sv * h.y,
                                n.z * h.z + u.z * su * h.z + v.z * sv * h.z});
        }
        const uint32_t base = (uint32_t)g.positions.size();
        V3 tn = turn(n);
        for (const V3& p : corners) {
            g.positions.push_back(p);
            g.normals.push_back(tn);
        }
        uint32_t t[6] = {0, 1, 2, 0, 2, 3};
        // u, v and the positive axis are right-handed, so the three negative faces come out
        // reversed and have two corners of each triangle swapped.
        if (dot(cross(sub(corners[1], corners[0]), sub(corners[2], corners[0])), tn) < 0) {
            std::swap(t[1], t[2]);
            std::swap(t[4], t[5]);
        }
        for (uint32_t i : t) g.indices.push_back(base + i);
    }
}

}  // namespace cargen
