/*
 * Scatters rocks in a band around the course, far enough out to stay clear of the road and near
 * enough to show through the fog. planScenery flattens the driving line to the ground plane,
 * proposes cluster centres at random and keeps those that courseDistance finds inside the band,
 * then fills them with shapes from pickShape. Only when the spots are settled does a second pass
 * draw heights, depths and turns and write the objects. The Rng is seeded from the level's seed
 * but separate from the course's.
 */
#include "Scenery.h"

#include <algorithm>
#include <cmath>

#include "Rng.h"
#include "SceneryModels.h"

namespace levelgen {
namespace {

// The ground-plane distance from p to the nearest point of the driving line.
double courseDistance(const std::vector<glm::dvec2>& line, glm::dvec2 p) {
    // Left unchanged when the line has fewer than two points, as there is no segment to measure.
    double best = 1e18;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        glm::dvec2 s = line[i + 1] - line[i];
        double l2 = glm::dot(s, s);
        // Clamping t keeps the nearest point on the segment: from (0,0) to (10,0), the point
        // (13,4) gives 1.3, held at 1, and a distance of 5. Two equal points in a row would divide
        // by zero, hence the test on l2.
        double t = l2 > 0 ? std::clamp(glm::dot(p - line[i], s) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, glm::length(p - (line[i] + t * s)));
    }
    return best;
}

// Draws in proportion to weight, with the last shape as the fallback for rounding. The result
// refers into `shapes`, which must outlive it and must not be empty.
const SceneryShape& pickShape(Rng& rng, const std::vector<SceneryShape>& shapes) {
    double total = 0;
    for (const SceneryShape& s : shapes) total += s.weight;
    double r = rng.unit() * total;
    for (const SceneryShape& s : shapes) {
        r -= s.weight;
        if (r < 0) return s;
    }
    return shapes.back();
}

// A spot already accepted. `shape` points into the mode's shape list, which planScenery holds
// until the objects are written.
struct Rock {
    const SceneryShape* shape;
    glm::dvec2 at;
    double width;
};

}  // namespace

SceneryPlan planScenery(const LevelSpec& desc, const SkySet& sky, const Course& course) {
    Rng rng(desc.seed * 31 + 0x5CE7E);
    std::vector<glm::dvec2> line;
    for (const LinePoint& p : course.line()) line.push_back({p.pos.x, p.pos.z});
    // Doubling a lone point gives courseDistance one segment of no length, so it still measures a
    // real distance.
    if (line.size() == 1) line.push_back(line.front());

    // Well inside the fog's end, or the rocks would be fog-coloured cut-outs against the sky.
    const double nearest = kSceneryNearest,
                 farthest = std::clamp(sky.fogStart + 0.75 * (sky.fogEnd - sky.fogStart), nearest + 80, kSceneryFarthest);
    const double lowest = course.lowestSurface();
    const double floor = lowest - 650;  // where standing rocks have their foot, deep in the haze
    const std::vector<SceneryShape>& shapes = sceneryShapes(desc.mode);
    // One more rock per 100 m: 14 up to 300 m, 22 at 1000 m, 24 from 1200 m on.
    const int wanted = std::clamp(12 + (int)(course.pathPos / 100), 14, 24);

    std::vector<Rock> rocks;
    std::vector<glm::dvec2> clusters;
    // The limit on attempts ends the search when the band has no room left, so there may be fewer
    // rocks than wanted.
    for (int attempt = 0; attempt < 400 && (int)rocks.size() < wanted; ++attempt) {
        // Out from a point of the road; kept only where no other part of it is nearer.
        const glm::dvec2 from = line[(size_t)rng.pick(0, (int)line.size() - 1)];
        const double heading = rng.range(0, 6.283185307179586);
        // farthest is at least nearest + 80, so the 30 m margins still leave a band 20 m wide to
        // draw from.
        glm::dvec2 c = from + rng.range(nearest + 30, farthest - 30) * glm::dvec2(std::cos(heading), std::sin(heading));
        double d = courseDistance(line, c);
        if (d < nearest + 30 || d > farthest - 30) continue;
        bool crowded = false;
        for (const glm::dvec2& o : clusters) crowded = crowded || glm::length(o - c) < 230;
        if (crowded) continue;
        // Recorded before its rocks are tried, so a centre keeps others 230 m away even if none of
        // its rocks fit.
        clusters.push_back(c);
        // A cluster of one to three rocks around its centre.
        const int members = rng.pick(1, 3);
        for (int m = 0; m < members && (int)rocks.size() < wanted; ++m) {
            const SceneryShape& shape = pickShape(rng, shapes);
            const double width = rng.range(shape.minWidth, shape.maxWidth);
            const double angle = rng.range(0, 6.283185307179586), reach = m == 0 ? 0 : rng.range(60, 140);
            glm::dvec2 at = c + reach * glm::dvec2(std::cos(angle), std::sin(angle));
            double da = courseDistance(line, at);
            // The near limit counts from the rock's edge, the far one from its centre.
            if (da - width / 2 < nearest || da > farthest) continue;
            bool overlaps = false;
            // Checked against all rocks, because members reach up to 140 m out and clusters 230 m
            // apart can meet. Widths of 100 and 60 must be 72 m apart, a little less than the 80
            // at which they would touch.
            for (const Rock& r : rocks) overlaps = overlaps || glm::length(r.at - at) < (r.width + width) * 0.45;
            if (overlaps) continue;
            rocks.push_back({&shape, at, width});
        }
    }

    Json children = Json::array();
    for (const Rock& r : rocks) {
        const SceneryShape& s = *r.shape;
        double top, height;
        if (s.floating) {
            top = lowest - rng.range(15, 120);
            height = rng.range(s.minHeight, s.maxHeight);
        } else {
            // Well below the road: a place far below, not a wall beside it.
            top = lowest - rng.range(45, 200);
            // Between 450 and 605 m, so that each foot ends at the same floor however low the top
            // is.
            height = top - floor;
        }
        const double depth = r.width * rng.range(0.8, 1.2);
        // The part after the last slash; without one, rfind gives npos, which wraps to 0 and keeps
        // the whole name.
        std::string kind = s.model.substr(s.model.rfind('/') + 1);
        children.push_back({{"name", kind},
                            {"position", Json::array({r.at.x, top, r.at.y})},
                            {"rotation", Json::array({0.0, std::round(rng.range(0, 360)), 0.0})},
                            {"scale", Json::array({r.width, height, depth})},
                            {"components", Json::array({{{"type", "MeshRenderer"},
                                                         {"fields", {{"model", s.model},
                                                                     {"sharedMaterial", kSceneryMaterial},
                                                                     {"castShadows", false},
                                                                     {"receiveShadows", false}}}}})}});
    }
    SceneryPlan plan;
    plan.rocks = (int)rocks.size();
    plan.object = {{"name", "Scenery"}, {"children", children}};
    return plan;
}

}  // namespace levelgen
