// The open map: ground, a town on a road grid, the highway with its hills, the stunt
// park, the lake and its shore, and open ground for the destruction runs. Everything is
// under one root called "ENV", the level's environment, which the poles ignore.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Roam.h"

namespace roamgen {
namespace {

const std::string kM = "FreeRoam/Materials/";
const std::string kRoad = "Level/Materials/Road", kRamp = "Level/Materials/Ramp", kKerb = "Level/Materials/Kerb",
                  kConcrete = "Level/Materials/Platform";

// Sizes the grass is cut round (the pieces below lay them).
constexpr double kParkDeck = 320, kShoreRim = 50;
constexpr Vec kDirtField{360, 0, 300};

Vec at(const Json& j, const char* key, Vec def) {
    if (!j.contains(key)) return def;
    const Json& a = j[key];
    return a.size() == 3 ? Vec{a[0].get<double>(), a[1].get<double>(), a[2].get<double>()}
                         : Vec{a[0].get<double>(), 0, a[1].get<double>()};
}

Json town(const Json& t, Rng& rng) {
    Vec c = at(t, "center", {-500, 0, -450});
    const int blocks = t.value("blocks", 5);
    const double block = t.value("block", 90.0), road = t.value("road", 14.0);
    const double span = blocks * block + (blocks + 1) * road;
    const double x0 = c.x - span / 2, z0 = c.z - span / 2;
    Json kids = Json::array();
    // The grid: roads both ways, a pavement slab under every block.
    for (int i = 0; i <= blocks; ++i) {
        double off = i * (block + road) + road / 2;
        kids.push_back(box("Street " + std::to_string(i), {x0 + off, 0.02, c.z}, {road, 0.06, span}, kRoad, 0, 0, false));
        // A box's length is its z (the road's lines run along it): turned 90 degrees, along x.
        kids.push_back(box("Avenue " + std::to_string(i), {c.x, 0.03, z0 + off}, {road, 0.06, span}, kRoad, 90, 0, false));
    }
    const char* looks[] = {"Building A", "Building B", "Building C", "Building D"};
    for (int bx = 0; bx < blocks; ++bx)
        for (int bz = 0; bz < blocks; ++bz) {
            double cx = x0 + road + bx * (block + road) + block / 2, cz = z0 + road + bz * (block + road) + block / 2;
            std::string id = std::to_string(bx) + "-" + std::to_string(bz);
            kids.push_back(box("Block " + id, {cx, 0.15, cz}, {block, 0.3, block}, kConcrete));
            if (bx == blocks / 2 && bz == blocks / 2) {
                // The town square: open, with a fountain.
                kids.push_back(shape("Cylinder", "Fountain", {cx, 1, cz}, {8, 2, 8}, kM + "Water"));
                continue;
            }
            // Two to four buildings per block, set back from the kerb.
            int n = rng.pick(2, 4);
            for (int k = 0; k < n; ++k) {
                double w = rng.range(18, 36), d = rng.range(18, 36), h = std::round(rng.range(t.value("minHeight", 8.0), t.value("maxHeight", 45.0)));
                double px = cx + (k % 2 ? 1 : -1) * (block / 2 - w / 2 - 4), pz = cz + (k / 2 ? 1 : -1) * (block / 2 - d / 2 - 4);
                kids.push_back(box("Building " + id + "-" + std::to_string(k), {px, 0.3 + h / 2, pz}, {w, h, d},
                                   kM + looks[rng.pick(0, 3)]));
            }
        }
    return group("Town", kids);
}

// The highway's barriers, in 50 m lengths, open where a road joins it.
Json barriers(Vec a, Vec b, double w, double yaw, const std::vector<double>& openings) {
    Json kids = Json::array();
    double len = std::hypot(b.x - a.x, b.z - a.z);
    double ox = std::cos(yaw * M_PI / 180) * (w / 2 + 0.6), oz = -std::sin(yaw * M_PI / 180) * (w / 2 + 0.6);
    for (double s = 0; s + 1 < len; s += 50) {
        double t = (s + 25) / len;
        Vec m{a.x + (b.x - a.x) * t, 0.5, a.z + (b.z - a.z) * t};
        bool open = false;
        for (double x : openings) open = open || std::abs(m.x - x) < 30;
        if (open) continue;
        kids.push_back(box("Barrier N " + std::to_string((int)s), {m.x + ox, 0.5, m.z + oz}, {0.6, 1.0, 50}, kKerb, yaw));
        kids.push_back(box("Barrier S " + std::to_string((int)s), {m.x - ox, 0.5, m.z - oz}, {0.6, 1.0, 50}, kKerb, yaw));
    }
    return kids;
}

Json highway(const Json& h, const std::vector<double>& openings) {
    Vec a = at(h, "from", {-950, 0, 350}), b = at(h, "to", {950, 0, 350});
    double w = h.value("width", 22.0);
    double len = std::hypot(b.x - a.x, b.z - a.z), yaw = std::atan2(b.x - a.x, b.z - a.z) * 180 / M_PI;
    Vec mid{(a.x + b.x) / 2, 0.04, (a.z + b.z) / 2};
    Json kids = Json::array();
    kids.push_back(box("Carriageway", mid, {w, 0.08, len}, kRoad, yaw, 0, false));
    double ox = std::cos(yaw * M_PI / 180) * (w / 2 + 0.6), oz = -std::sin(yaw * M_PI / 180) * (w / 2 + 0.6);
    for (auto& b2 : barriers(a, b, w, yaw, openings)) kids.push_back(b2);
    // Lamp posts every 80 m on the north side.
    for (double s = 40; s < len; s += 80) {
        double t = s / len;
        kids.push_back(shape("Cylinder", "Lamp " + std::to_string((int)s), {a.x + (b.x - a.x) * t + ox * 1.6, 4, a.z + (b.z - a.z) * t + oz * 1.6},
                             {0.3, 4, 0.3}, kConcrete));
    }
    return group("Highway", kids);
}

// Adds a piece to a look, its collider (if any) to `kids`.
void drawn(Look& look, Json& kids, const Json& piece, const char* color) {
    for (const Json& c : look.add(piece, color)) kids.push_back(c);
}

// A hill: a climb, a crest and a descent, each a tilted slab across the way, drawn with the
// countryside.
Json hill(const Json& h, int i, Look& land) {
    Vec c = at(h, "at", {});
    double len = h.value("length", 60.0), height = h.value("height", 6.0), width = h.value("width", 30.0), yaw = h.value("yaw", 0.0);
    double slope = std::atan2(height, len) * 180 / M_PI, run = std::hypot(len, height);
    double fx = std::sin(yaw * M_PI / 180), fz = std::cos(yaw * M_PI / 180), crest = h.value("crest", 20.0);
    Json kids = Json::array();
    double d = crest / 2 + len / 2;
    drawn(land, kids, box("Climb", {c.x - fx * d, height / 2 - 0.3, c.z - fz * d}, {width, 0.6, run}, "", yaw, -slope), palette::kGrassHill);
    drawn(land, kids, box("Crest", {c.x, height - 0.3, c.z}, {width, 0.6, crest}, "", yaw), palette::kGrassHill);
    drawn(land, kids, box("Descent", {c.x + fx * d, height / 2 - 0.3, c.z + fz * d}, {width, 0.6, run}, "", yaw, slope), palette::kGrassHill);
    // Fill under the crest so it reads as a hill from the side.
    drawn(land, kids, box("Body", {c.x, height / 2 - 0.5, c.z}, {width - 0.2, height - 0.4, crest + len * 0.6}, "", yaw, 0, false),
          palette::kGrassHill);
    return group("Hill " + std::to_string(i + 1), kids);
}

// A ramp of the given length rising to `height` toward +z (before `yaw`).
Json ramp(const std::string& name, Vec foot, double yaw, double len, double height, double width, const std::string& mat = kRamp) {
    double slope = std::atan2(height, len) * 180 / M_PI, run = std::hypot(len, height);
    double fx = std::sin(yaw * M_PI / 180), fz = std::cos(yaw * M_PI / 180);
    return box(name, {foot.x + fx * len / 2, foot.y + height / 2 - 0.25, foot.z + fz * len / 2}, {width, 0.5, run}, mat, yaw, -slope);
}

Json stuntPark(const Json& p) {
    Vec c = at(p, "center", {450, 0, -450});
    Json kids = Json::array();
    kids.push_back(box("Park Deck", {c.x, 0.05, c.z}, {kParkDeck, 0.1, kParkDeck}, kConcrete, 0, 0, false));
    // Kickers in a row.
    for (int i = 0; i < 4; ++i) kids.push_back(ramp("Kicker " + std::to_string(i + 1), {c.x - 120 + i * 30, 0, c.z - 140}, 0, 8, 1.6 + 0.4 * i, 8));
    // A jump over a gap: run-up to a raised deck, a gap, a landing deck, a ramp down.
    const double h = 5, gx = c.x + 60;
    kids.push_back(ramp("Gap Run-up", {gx, 0, c.z - 150}, 0, 40, h, 12));
    kids.push_back(box("Take-off Deck", {gx, h - 0.5, c.z - 100}, {12, 1, 20}, kConcrete));
    // A lip at the edge lifts the car over the gap from a run-up a player can make.
    kids.push_back(ramp("Gap Kicker", {gx, h, c.z - 98}, 0, 8, 1.5, 12));
    kids.push_back(box("Landing Deck", {gx, h - 0.5, c.z - 55}, {14, 1, 30}, kConcrete));
    kids.push_back(ramp("Gap Run-down", {gx, h, c.z - 40}, 0, 40, -h, 12));
    kids.push_back(box("Gap Floor", {gx, -0.4, c.z - 77.5}, {12, 0.2, 15}, kM + "Hazard", 0, 0, false));
    // A half-pipe: a flat floor between two walls that curve up in five steps.
    const double hx = c.x - 60, hz = c.z + 10;
    kids.push_back(box("Half-pipe Floor", {hx, 0.15, hz}, {14, 0.3, 90}, kConcrete));
    for (int side = -1; side <= 1; side += 2)
        for (int s = 0; s < 5; ++s) {
            double a0 = s * 18.0, a = (a0 + 9) * M_PI / 180, r = 8;
            double x = hx + side * (7 + r * std::sin(a)), y = r - r * std::cos(a);
            kids.push_back(box("Half-pipe " + std::string(side < 0 ? "West " : "East ") + std::to_string(s + 1), {x, y, hz},
                               {2.6, 0.4, 90}, kRamp, 0, 0, true));
            kids.back()["rotation"] = Json::array({0.0, 0.0, side * (a0 + 9)});
        }
    // A loop standing across the way, twenty-four slabs round a 12 m circle.
    const double lx = c.x + 100, lz = c.z + 60, r = 12;
    for (int s = 0; s < 24; ++s) {
        double a = s * 15.0 * M_PI / 180;
        double y = r - r * std::cos(a), z = lz + r * std::sin(a) + s * 0.25;  // a slight corkscrew lets the car out
        kids.push_back(box("Loop " + std::to_string(s + 1), {lx, y, z}, {8, 0.4, 3.3}, kRamp));
        kids.back()["rotation"] = Json::array({-s * 15.0, 0.0, 0.0});
    }
    kids.push_back(ramp("Loop Entry", {lx, 0, lz - 30}, 0, 28, 0.01, 8));
    // Big air: a long launch ramp and a landing ramp 40 m on.
    kids.push_back(ramp("Launch Ramp", {c.x - 130, 0, c.z + 60}, 90, 30, 7, 14));
    kids.push_back(ramp("Landing Ramp", {c.x - 40, 0, c.z + 60}, 90, 30, -7, 14));
    kids.push_back(box("Landing Top", {c.x - 55, 6.75, c.z + 60}, {1, 0.5, 14}, kRamp, 90));
    // Quarter pipes round the edge of the park.
    for (int i = 0; i < 3; ++i) kids.push_back(ramp("Quarter " + std::to_string(i + 1), {c.x + 140, 0, c.z - 60 + i * 60}, 90, 10, 5, 16));
    return group("Stunt Park", kids);
}

Json lake(const Json& l, Look& land) {
    Vec c = at(l, "center", {550, 0, 550});
    Vec size = at(l, "size", {360, 0, 260});
    Json kids = Json::array();
    drawn(land, kids, box("Shore", {c.x, 0.02, c.z}, {size.x + kShoreRim, 0.04, size.z + kShoreRim}, "", 0, 0, false), palette::kSand);
    drawn(land, kids, box("Lake Bed", {c.x, 0.04, c.z}, {size.x, 0.04, size.z}, "", 0, 0, false), palette::kLakeBed);
    // The water and the points a car is put back at once the water reset arrives.
    Json water = box("Water", {c.x, 0.45, c.z}, {size.x, 0.1, size.z}, kM + "Water", 0, 0, false);
    Json resets = Json::array(), refs = Json::array();
    const Vec corners[] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        resets.push_back({{"name", "Reset Point " + std::to_string(i + 1)},
                          {"id", 9100 + i},
                          {"position", vec({c.x + corners[i].x * (size.x / 2 + 15), 0.5, c.z + corners[i].z * (size.z / 2 + 15)})}});
        refs.push_back({{"ref", 9100 + i}});
    }
    // A car that drives in is caught (2 m deep) and put back on the shore a second later;
    // the catch volume wakes as a car comes within 60 m.
    water["components"].push_back(
        {{"type", "BoxCollider"}, {"enabled", false}, {"fields", {{"isTrigger", true}, {"size", Json::array({1, 20, 1})}}}});
    water["components"].push_back({{"type", "WaterBasic"}, {"fields", {{"spawnPos", refs}, {"wakeDistance", 60}}}});
    kids.push_back(water);
    kids.push_back(group("Lake Reset Points", resets));
    drawn(land, kids, box("Jetty", {c.x - size.x / 2 + 30, 0.8, c.z}, {60, 0.4, 6}, ""), palette::kWood);
    return group("Lake", kids);
}

Json openGround(const Json& g, Rng& rng, Look& land) {
    Vec c = at(g, "center", {-450, 0, 550});
    Json kids = Json::array();
    drawn(land, kids, box("Dirt Field", {c.x, 0.02, c.z}, {kDirtField.x, 0.04, kDirtField.z}, "", 0, 0, false), palette::kDirt);
    for (int i = 0; i < 10; ++i) {
        double x = c.x + rng.range(-170, 170), z = c.z + rng.range(-140, 140);
        drawn(land, kids, box("Rock " + std::to_string(i + 1), {x, 0.6, z}, {rng.range(2, 5), 1.2, rng.range(2, 5)}, "", std::round(rng.range(0, 90))),
              palette::kRock);
    }
    return group("Open Ground", kids);
}

// The grass, drawn only where nothing lies on it: the town's grid, the park's deck, the shore
// and the dirt field each cover their ground, and the renderer would only rasterise it again
// under them to lose it to the depth test. Strips across the map, each cut round the
// footprints it crosses; the car drives on one collider under all of it ("Ground").
struct Footprint {
    double x0, z0, x1, z1;
};

Json grass(double size, std::vector<Footprint> holes) {
    const double h = size / 2, inset = 0.5;  // the cover overlaps the grass's edge: no crack
    std::vector<double> xs = {-h, h};
    for (auto& f : holes) {
        f = {std::max(-h, f.x0 + inset), std::max(-h, f.z0 + inset), std::min(h, f.x1 - inset), std::min(h, f.z1 - inset)};
        xs.push_back(f.x0), xs.push_back(f.x1);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    // One strip per run of x the same footprints cross; neighbours with the same cuts join.
    struct Strip {
        double x0, x1;
        std::vector<std::pair<double, double>> runs;  // grass along z
    };
    std::vector<Strip> strips;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        double a = xs[i], b = xs[i + 1];
        if (b <= a) continue;
        std::vector<std::pair<double, double>> cut;
        for (const auto& f : holes)
            if (f.x0 <= a && f.x1 >= b && f.z1 > f.z0) cut.push_back({f.z0, f.z1});
        std::sort(cut.begin(), cut.end());
        std::vector<std::pair<double, double>> runs;
        double z = -h;
        for (const auto& [c0, c1] : cut) {
            if (c0 > z) runs.push_back({z, c0});
            z = std::max(z, c1);
        }
        if (z < h) runs.push_back({z, h});
        if (!strips.empty() && strips.back().runs == runs) strips.back().x1 = b;
        else strips.push_back({a, b, runs});
    }
    Json kids = Json::array();
    int n = 0;
    for (const auto& st : strips)
        for (const auto& [z0, z1] : st.runs)
            kids.push_back(box("Grass " + std::to_string(++n), {(st.x0 + st.x1) / 2, -0.5, (z0 + z1) / 2},
                               {st.x1 - st.x0, 1, z1 - z0}, kM + "Grass", 0, 0, false));
    return group("Grass", kids);
}

}  // namespace

Json buildWorld(const Description& d, Rng& rng, Files& models) {
    const Json& w = d.world;
    Json kids = Json::array();
    // The hills, the open ground and the lake's shore, bed and jetty: plain colours, one draw.
    Look land("FreeRoam/Models/Countryside", kM + "Countryside");
    double size = w.value("size", 2000.0);
    Json ground = {{"name", "Ground"},
                   {"position", vec({0, -0.5, 0})},
                   {"scale", vec({size, 1, size})},
                   {"components", Json::array({{{"type", "BoxCollider"}}})}};
    kids.push_back(ground);
    {
        const Json& t = w.value("town", Json::object());
        Vec tc = at(t, "center", {-500, 0, -450});
        const double span = t.value("blocks", 5) * t.value("block", 90.0) + (t.value("blocks", 5) + 1) * t.value("road", 14.0);
        Vec pc = at(w.value("stuntPark", Json::object()), "center", {450, 0, -450});
        Vec lc = at(w.value("lake", Json::object()), "center", {550, 0, 550});
        Vec ls = at(w.value("lake", Json::object()), "size", {360, 0, 260});
        Vec oc = at(w.value("openGround", Json::object()), "center", {-450, 0, 550});
        kids.push_back(grass(size, {{tc.x - span / 2, tc.z - span / 2, tc.x + span / 2, tc.z + span / 2},
                                    {pc.x - kParkDeck / 2, pc.z - kParkDeck / 2, pc.x + kParkDeck / 2, pc.z + kParkDeck / 2},
                                    {lc.x - (ls.x + kShoreRim) / 2, lc.z - (ls.z + kShoreRim) / 2, lc.x + (ls.x + kShoreRim) / 2, lc.z + (ls.z + kShoreRim) / 2},
                                    {oc.x - kDirtField.x / 2, oc.z - kDirtField.z / 2, oc.x + kDirtField.x / 2, oc.z + kDirtField.z / 2}}));
    }
    kids.push_back(town(w.value("town", Json::object()), rng));
    std::vector<double> openings;
    for (const auto& l : w.value("links", Json::array())) openings.push_back(l[0].get<double>());
    kids.push_back(highway(w.value("highway", Json::object()), openings));
    const Json& hills = w.value("hills", Json::array());
    for (size_t i = 0; i < hills.size(); ++i) kids.push_back(hill(hills[i], (int)i, land));
    kids.push_back(stuntPark(w.value("stuntPark", Json::object())));
    kids.push_back(lake(w.value("lake", Json::object()), land));
    kids.push_back(openGround(w.value("openGround", Json::object()), rng, land));
    kids.push_back(land.object("Countryside"));
    land.write(models);
    // Roads joining the parts: given as segments [x0, z0, x1, z1].
    const Json& links = w.value("links", Json::array());
    for (size_t i = 0; i < links.size(); ++i) {
        const Json& l = links[i];
        double x0 = l[0], z0 = l[1], x1 = l[2], z1 = l[3];
        double len = std::hypot(x1 - x0, z1 - z0), yaw = std::atan2(x1 - x0, z1 - z0) * 180 / M_PI;
        kids.push_back(box("Link Road " + std::to_string(i + 1), {(x0 + x1) / 2, 0.035, (z0 + z1) / 2}, {14, 0.07, len}, kRoad, yaw, 0, false));
    }
    // A boundary wall so nobody drives off the edge of the world.
    for (int s = 0; s < 4; ++s) {
        double h = size / 2;
        Vec p = s == 0 ? Vec{0, 2, h} : s == 1 ? Vec{0, 2, -h} : s == 2 ? Vec{h, 2, 0} : Vec{-h, 2, 0};
        kids.push_back(box("Edge " + std::to_string(s + 1), p, s < 2 ? Vec{size, 4, 2} : Vec{2, 4, size}, kKerb));
    }
    return group("ENV", kids);
}

}  // namespace roamgen
