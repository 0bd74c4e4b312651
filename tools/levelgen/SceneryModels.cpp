#include "SceneryModels.h"

#include <algorithm>
#include <cmath>

#include "Rng.h"
#include "common/ModelGroups.h"

namespace levelgen {
namespace {
using toolmodel::Group;
using toolmodel::V3;
constexpr double kPi = 3.14159265358979323846;

// A rock as rings around the vertical, from a top point down to a bottom point. Most
// rings sit near the top: the lower part of a standing rock is lost in the haze.
struct RockSpec {
    std::string kind;
    double topY = 0, bottomY = -1;                 // the two poles
    std::vector<std::pair<double, double>> rings;  // (y, radius), top down
    int cols = 8;
    double lumps = 0.1;    // how far a point strays from round (share of its radius)
    double jitterY = 0;    // how far a point strays up or down (unit size)
    double lean = 0;       // how far a ring's centre wanders sideways
    int topRows = 0;       // rows from the top in the top colour
    bool faceted = false;  // flat faces (crystal, basalt) instead of smooth ones
    std::string color;     // its own colour instead of the mode's rock
};

RockSpec rock(std::string kind, double topY, std::vector<std::pair<double, double>> rings, int cols, double lumps,
              double jitterY, double lean, int topRows, bool faceted = false, std::string color = {}) {
    RockSpec r;
    r.kind = std::move(kind);
    r.topY = topY;
    r.rings = std::move(rings);
    r.cols = cols;
    r.lumps = lumps;
    r.jitterY = jitterY;
    r.lean = lean;
    r.topRows = topRows;
    r.faceted = faceted;
    r.color = std::move(color);
    return r;
}

struct ShapeEntry {
    RockSpec rock;
    SceneryShape place;
};

struct Theme {
    Mode mode;
    std::string rock, top;
    std::vector<ShapeEntry> shapes;
};

SceneryShape standing(double minWidth, double maxWidth, double weight) {
    SceneryShape s;
    s.minWidth = minWidth;
    s.maxWidth = maxWidth;
    s.weight = weight;
    return s;
}

SceneryShape floating(double minWidth, double maxWidth, double minHeight, double maxHeight, double weight) {
    SceneryShape s = standing(minWidth, maxWidth, weight);
    s.floating = true;
    s.minHeight = minHeight;
    s.maxHeight = maxHeight;
    return s;
}

const std::vector<Theme>& themes() {
    static const std::vector<Theme> t = [] {
        std::vector<Theme> all;
        // Classic: sandstone spires and buttes with grass on top.
        all.push_back({Mode::Classic, "#75675a", "#5b873d",
                       {{rock("Spire", 0.015, {{0, 0.3}, {-0.03, 0.36}, {-0.12, 0.39}, {-0.3, 0.43}, {-0.6, 0.48}}, 8, 0.12, 0, 0.05, 2),
                         standing(25, 50, 3)},
                        {rock("Butte", 0.008, {{0, 0.43}, {-0.02, 0.48}, {-0.1, 0.49}, {-0.35, 0.5}}, 10, 0.08, 0, 0.02, 2),
                         standing(60, 110, 2)},
                        {rock("Hill", 0.01, {{-0.015, 0.22}, {-0.05, 0.37}, {-0.12, 0.46}, {-0.4, 0.5}}, 9, 0.1, 0.004, 0.02, 3),
                         standing(80, 140, 1.5)}}});
        // Ramp: red canyon country, flat mesas and slim buttes.
        all.push_back({Mode::Ramp, "#98502e", "#bd8150",
                       {{rock("Mesa", 0.004, {{0, 0.47}, {-0.015, 0.5}, {-0.05, 0.48}, {-0.09, 0.5}, {-0.4, 0.52}}, 10, 0.06, 0, 0.01, 2),
                         standing(90, 160, 3)},
                        {rock("Butte", 0.01, {{0, 0.36}, {-0.04, 0.42}, {-0.1, 0.4}, {-0.16, 0.45}, {-0.5, 0.5}}, 8, 0.1, 0, 0.03, 2),
                         standing(40, 75, 2)},
                        {rock("Spire", 0.02, {{0, 0.2}, {-0.05, 0.3}, {-0.2, 0.36}, {-0.5, 0.45}}, 7, 0.14, 0, 0.06, 1),
                         standing(22, 40, 1.5)}}});
        // Survival: black basalt, sharp and broken.
        all.push_back({Mode::Survival, "#2f2b2d", "#4a3d36",
                       {{rock("Spire", 0.04, {{-0.01, 0.16}, {-0.06, 0.3}, {-0.2, 0.36}, {-0.5, 0.46}}, 6, 0.2, 0.006, 0.07, 1, true),
                         standing(22, 45, 3)},
                        {rock("Crag", 0.006, {{0, 0.34}, {-0.03, 0.46}, {-0.14, 0.48}, {-0.45, 0.52}}, 7, 0.16, 0.012, 0.04, 1, true),
                         standing(60, 110, 2)},
                        {rock("Cone", -0.02, {{0, 0.08}, {-0.1, 0.3}, {-0.25, 0.45}, {-0.6, 0.52}}, 9, 0.08, 0.004, 0.02, 1),
                         standing(100, 170, 1)}}});
        // Gravity: violet rock and crystal hanging in the air.
        all.push_back({Mode::Gravity, "#4d4270", "#5cc0d6",
                       {{rock("Shard", 0, {{-0.22, 0.5}, {-0.42, 0.42}}, 6, 0.1, 0, 0.04, 0, true, "#8a72e0"),
                         floating(18, 36, 60, 110, 2)},
                        {rock("Island", 0.01, {{0, 0.44}, {-0.03, 0.5}, {-0.1, 0.45}, {-0.3, 0.3}, {-0.6, 0.13}}, 9, 0.1, 0.004, 0.05, 2),
                         floating(60, 110, 45, 80, 2)},
                        {rock("Spire", 0.02, {{0, 0.22}, {-0.04, 0.32}, {-0.2, 0.38}, {-0.5, 0.46}}, 7, 0.12, 0, 0.05, 0, true),
                         standing(22, 45, 1.5)}}});
        for (Theme& theme : all)
            for (ShapeEntry& s : theme.shapes) s.place.model = std::string(kSceneryModels) + modeName(theme.mode) + " " + s.rock.kind;
        return all;
    }();
    return t;
}

std::string rockModel(const RockSpec& r, const std::string& rockColor, const std::string& topColor, uint64_t seed) {
    Rng rng(seed);
    const int cols = r.cols, rows = (int)r.rings.size() + 2;
    std::vector<V3> pts;
    for (int k = 0; k < cols; ++k) pts.push_back({0, r.topY, 0});
    for (const auto& [y, radius] : r.rings) {
        const double cx = r.lean * (rng.unit() * 2 - 1), cz = r.lean * (rng.unit() * 2 - 1);
        const double turn = rng.unit() * 2 * kPi / cols * 0.3;  // rings not stacked column on column
        for (int k = 0; k < cols; ++k) {
            const double a = 2 * kPi * k / cols + turn;
            const double rr = radius * (1 + r.lumps * (rng.unit() * 2 - 1));
            const double dy = r.jitterY * (rng.unit() * 2 - 1);
            pts.push_back({cx + rr * std::cos(a), y + dy, cz + rr * std::sin(a)});
        }
    }
    for (int k = 0; k < cols; ++k) pts.push_back({0, r.bottomY, 0});
    Group top{topColor, {}, {}, {}}, rock{r.color.empty() ? rockColor : r.color, {}, {}, {}};
    if (r.faceted) {
        toolmodel::addFacets(rock, pts, rows, cols);
    } else if (r.topRows > 0) {
        toolmodel::addGrid(top, rock, pts, rows, cols, r.topRows);
    } else {
        toolmodel::addGrid(rock, pts, rows, cols);
    }
    return toolmodel::groupsText({top, rock});
}

// A flattened blob 1 across and 1 high (the size of the unit sphere it replaces): a flat
// base and lumps on top, in one closed surface so the see-through cloud draws each part once.
std::string cloudModel() {
    const int rings = 6, cols = 14;
    struct Puff {
        double x, z, size;
    };
    // Puffs on the top, seen from above as the cloud's lumps.
    const Puff puffs[] = {{-0.2, 0.05, 0.3}, {0.18, -0.12, 0.28}, {0.05, 0.22, 0.22}, {0.3, 0.2, 0.18}, {-0.3, -0.22, 0.2}};
    std::vector<V3> pts;
    double maxR = 0, minY = 0, maxY = 0;
    for (int r = 0; r <= rings + 1; ++r) {
        const double phi = kPi * r / (rings + 1);  // 0 at the top
        for (int k = 0; k < cols; ++k) {
            const double th = 2 * kPi * k / cols;
            double x = std::sin(phi) * std::cos(th), z = std::sin(phi) * std::sin(th), y = std::cos(phi);
            // The outline wavers, so the cloud is not an ellipse seen from above.
            const double edge = 1 + 0.12 * std::sin(3 * th + 0.7) + 0.07 * std::sin(5 * th + 2.1);
            x *= edge * 0.5;
            z *= edge * 0.5;
            if (y > 0) {
                double lift = 0;
                for (const Puff& p : puffs) {
                    const double dx = x - p.x, dz = z - p.z;
                    lift = std::max(lift, std::exp(-(dx * dx + dz * dz) / (p.size * p.size)));
                }
                y = y * (0.45 + 0.55 * lift);
            } else {
                y *= 0.35;  // a flat-ish base
            }
            pts.push_back({x, y, z});
            maxR = std::max(maxR, std::sqrt(x * x + z * z));
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // Back to the unit sphere's box, centred on its height.
    const double mid = (minY + maxY) / 2, h = maxY - minY;
    for (V3& p : pts) p = {p.x * 0.5 / maxR, (p.y - mid) / h, p.z * 0.5 / maxR};
    Group g{"#ffffff", {}, {}, {}};
    toolmodel::addGrid(g, pts, rings + 2, cols);
    return toolmodel::groupsText({g});
}

}  // namespace

const std::vector<SceneryShape>& sceneryShapes(Mode mode) {
    static const std::map<Mode, std::vector<SceneryShape>> byMode = [] {
        std::map<Mode, std::vector<SceneryShape>> m;
        for (const Theme& t : themes())
            for (const ShapeEntry& s : t.shapes) m[t.mode].push_back(s.place);
        return m;
    }();
    return byMode.at(mode);
}

std::map<std::string, std::string> sceneryModelFiles() {
    std::map<std::string, std::string> files;
    uint64_t seed = 7001;
    for (const Theme& t : themes())
        for (const ShapeEntry& s : t.shapes) files[s.place.model + ".json"] = rockModel(s.rock, t.rock, t.top, seed++);
    files[std::string(kCloudModel) + ".json"] = cloudModel();
    return files;
}

}  // namespace levelgen
