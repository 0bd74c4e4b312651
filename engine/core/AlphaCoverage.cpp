/*
 * Marks which grid cells of a picture show, then covers the groups of cells it can with triangles.
 * AlphaCoverage::of sizes the grid, marks the cells that visible pixels reach and calls
 * buildPieces, which flood-fills one group at a time and takes its hull. A hull that fits is cut
 * along its edges and split into a strip of triangles; other groups keep inPiece 0. The groups
 * share one point array, so a group's indices start after the points already there.
 */
#include "engine/core/AlphaCoverage.h"

#include <algorithm>
#include <cmath>

namespace sky {
namespace {
struct Point {
    double x, y;
};
// Above zero when the path o, a, b turns from +x towards +y: (0,0), (1,0), (1,1) gives 1. Zero
// means the three lie on one line.
double cross(const Point& o, const Point& a, const Point& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Convex hull, without points on its edges.
std::vector<Point> hullOf(std::vector<Point> p) {
    // Both passes below and the removal of duplicates depend on this order.
    std::sort(p.begin(), p.end(), [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end(), [](const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }),
            p.end());
    if (p.size() < 3) return p;
    std::vector<Point> h(2 * p.size());
    size_t k = 0;
    // Left to right along one side: a point that makes no positive turn is dropped, and as zero
    // counts too, points along a straight edge go.
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // Back along the other side, starting next to the last point, which is already in h. The bound
    // t keeps this pass from removing points of the first.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    h.resize(k - 1);
    return h;
}

double areaOf(const std::vector<Point>& poly) {
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Point &p = poly[i], &q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) * 0.5;
}

constexpr double kHullSlack = 1.5;  // a hull may take in half as much again as its cells
constexpr double kSpan = 6.0;        // cells between cuts across a hull

// Each group of touching cells (corners count) that its hull fits closely, as triangles.
void buildPieces(AlphaCoverage& c) {
    const int cols = c.columns, rows = c.rows;
    c.inPiece.assign(c.cells.size(), 0);
    std::vector<uint8_t> seen(c.cells.size(), 0);
    std::vector<int> group, stack;
    std::vector<int> rowMin(rows), rowMax(rows);
    for (int start = 0; start < cols * rows; ++start) {
        if (!c.cells[start] || seen[start]) continue;
        group.clear();
        stack.assign(1, start);
        seen[start] = 1;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            group.push_back(at);
            const int x = at % cols, y = at / cols;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // Must come before the index is made: column -1 would otherwise land in the
                    // row above.
                    if (nx < 0 || ny < 0 || nx >= cols || ny >= rows) continue;
                    const int n = ny * cols + nx;
                    if (c.cells[n] && !seen[n]) seen[n] = 1, stack.push_back(n);
                }
        }
        // The outline of each row of the group, and the hull of those.
        int top = rows, bottom = -1;
        for (int at : group) top = std::min(top, at / cols), bottom = std::max(bottom, at / cols);
        for (int r = top; r <= bottom; ++r) rowMin[r] = cols, rowMax[r] = -1;
        for (int at : group)
            rowMin[at / cols] = std::min(rowMin[at / cols], at % cols), rowMax[at / cols] = std::max(rowMax[at / cols], at % cols);
        std::vector<Point> corners;
        for (int r = top; r <= bottom; ++r) {
            if (rowMax[r] < 0) continue;
            // The outer corners of a row's first and last cells are enough, as the hull takes in
            // what lies between. Columns 2 to 4 of row 1 give x 2 and 5, y 1 and 2.
            corners.push_back({(double)rowMin[r], (double)r});
            corners.push_back({(double)rowMax[r] + 1, (double)r});
            corners.push_back({(double)rowMin[r], (double)r + 1});
            corners.push_back({(double)rowMax[r] + 1, (double)r + 1});
        }
        const std::vector<Point> hull = hullOf(corners);
        // An L of two arms one cell wide and 10 long, 19 cells in all, has a hull of 59.5 against
        // a limit of 28.5, so it gets no triangles.
        if (hull.size() < 3 || areaOf(hull) > kHullSlack * (double)group.size()) continue;

        // Cut the long edges, then zigzag between the two sides from one end to the other.
        std::vector<Point> poly;
        for (size_t i = 0; i < hull.size(); ++i) {
            const Point &p = hull[i], &q = hull[(i + 1) % hull.size()];
            // An edge of length 20 gets ceil(20 / 6) = 4 parts of 5. Its end point is left to the
            // next edge, which starts there.
            const int parts = std::max(1, (int)std::ceil(std::hypot(q.x - p.x, q.y - p.y) / kSpan));
            for (int s = 0; s < parts; ++s) poly.push_back({p.x + (q.x - p.x) * s / parts, p.y + (q.y - p.y) * s / parts});
        }
        const int n = (int)poly.size();
        int end0 = 0, end1 = 0;
        double far = -1;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                const double d = std::hypot(poly[j].x - poly[i].x, poly[j].y - poly[i].y);
                if (d > far) far = d, end0 = i, end1 = j;
            }
        const double ax = poly[end1].x - poly[end0].x, ay = poly[end1].y - poly[end0].y;
        auto along = [&](int i) { return (poly[i].x - poly[end0].x) * ax + (poly[i].y - poly[end0].y) * ay; };
        // Both lists run from end0 to end1, one each way round the outline, so they share those
        // two points.
        std::vector<int> sideA{end0}, sideB{end0};
        for (int i = end0; i != end1;) sideA.push_back(i = (i + 1) % n);
        for (int i = end0; i != end1;) sideB.push_back(i = (i + n - 1) % n);
        const uint32_t base = (uint32_t)(c.piecePoints.size() / 2);
        for (const Point& p : poly) c.piecePoints.insert(c.piecePoints.end(), {(float)p.x, (float)p.y});
        auto triangle = [&](int a, int b, int d) {
            // Skips the first and last steps, where both sides meet in one end, so n points give n
            // - 2 triangles.
            if (a == b || b == d || a == d) return;
            c.pieceTriangles.insert(c.pieceTriangles.end(), {base + (uint32_t)a, base + (uint32_t)b, base + (uint32_t)d});
        };
        size_t ia = 0, ib = 0;
        while (ia + 1 < sideA.size() || ib + 1 < sideB.size()) {
            const bool stepA = ib + 1 >= sideB.size() || (ia + 1 < sideA.size() && along(sideA[ia + 1]) <= along(sideB[ib + 1]));
            // Triangles from side B wind the opposite way to those from side A, so drawing them
            // can't rely on one facing.
            if (stepA) triangle(sideA[ia], sideA[ia + 1], sideB[ib]), ++ia;
            else triangle(sideB[ib], sideB[ib + 1], sideA[ia]), ++ib;
        }
        for (int at : group) c.inPiece[at] = 1;
    }
}
}  // namespace

AlphaCoverage AlphaCoverage::of(const RgbaImage& image, int cellPixels, int maxCells) {
    AlphaCoverage c;
    if (image.empty() || image.rgba.size() < (size_t)image.width * image.height * 4) return c;
    // Rounded up: 101 pixels in cells of 2 give 51 columns. At 1000 pixels a cap of 160 holds, and
    // a cell is 6.25 pixels wide. cellPixels and maxCells must be at least 1.
    c.columns = std::clamp((image.width + cellPixels - 1) / cellPixels, 1, maxCells);
    c.rows = std::clamp((image.height + cellPixels - 1) / cellPixels, 1, maxCells);
    c.cells.assign((size_t)c.columns * c.rows, 0);
    // The cell holding a point given in half pixels.
    auto reach = [](int halves, int pixels, int cells) {
        // With 8 pixels in 4 columns, pixel 3 reaches from 5 * 4 / 16 = 1 to 9 * 4 / 16 = 2. Pixel
        // 7 would reach 17 * 4 / 16 = 4, which is clamped to 3.
        return std::clamp(halves * cells / (2 * pixels), 0, cells - 1);
    };
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.rgba.data() + (size_t)y * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            // Filtering spreads the pixel to where its neighbours' centres are, a pixel and a
            // half from its left and top edges: the cells of that reach (which, when the
            // cells are not a whole number of pixels, can be more than the neighbours' own).
            int x0 = reach(2 * x - 1, image.width, c.columns);
            int x1 = reach(2 * x + 3, image.width, c.columns);
            int y0 = reach(2 * y - 1, image.height, c.rows);
            int y1 = reach(2 * y + 3, image.height, c.rows);
            for (int cy = y0; cy <= y1; ++cy)
                for (int cx = x0; cx <= x1; ++cx) c.cells[(size_t)cy * c.columns + cx] = 1;
        }
    }
    c.shownFraction = (float)std::count(c.cells.begin(), c.cells.end(), 1) / (float)c.cells.size();
    buildPieces(c);
    return c;
}

}  // namespace sky
