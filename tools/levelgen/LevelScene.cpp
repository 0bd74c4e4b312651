/*
 * Plans a level and writes it out as scene text. buildLevel lays pieces through the CourseBuilder
 * until the wanted length is reached, closes the course, and only then places what depends on its
 * final shape: gates, finish, fail zones, hazards, clouds and scenery. The builder, the choice of
 * pieces, the light and the clouds share one Rng, so an added, dropped or reordered draw changes
 * what follows it for the same seed. sceneText turns the collected objects and settings into text
 * at the very end.
 */
#include "LevelScene.h"

#include <algorithm>
#include <cmath>

#include "Course.h"
#include "CourseBuilder.h"
#include "Hazards.h"
#include "Rng.h"
#include "Scenery.h"
#include "SceneryModels.h"

namespace levelgen {
namespace {

// Sets the shared materials first and lets the mode replace some of them, so Classic is the plain
// set. Only Gravity names an underside material; the other modes keep the Palette's default.
Palette paletteFor(Mode mode) {
    const std::string L = "Level/Materials/", M = "Levels/Materials/";
    Palette p;
    p.road = L + "Road";
    p.ramp = L + "Ramp";
    p.kerb = L + "Kerb";
    p.pillar = L + "Pillar";
    p.platform = L + "Platform";
    p.bridge = M + "Bridge";
    p.wall = M + "Pipe";
    p.bump = M + "Bump";
    p.deco = M + "Cloud";
    p.sign = M + "Sign";
    switch (mode) {
        case Mode::Classic: break;
        case Mode::Ramp:
            p.ramp = M + "Ramp Red";
            p.kerb = M + "Kerb Blue";
            p.platform = M + "Platform Steel";
            break;
        case Mode::Survival:
            p.road = M + "Road Dark";
            p.ramp = M + "Ramp Hazard";
            p.pillar = M + "Pillar Dark";
            p.bridge = M + "Bridge Dark";
            break;
        case Mode::Gravity:
            p.road = M + "Road Violet";
            p.ramp = M + "Ramp Cyan";
            p.kerb = M + "Kerb Cyan";
            p.pillar = M + "Pillar Dark";
            p.platform = M + "Platform Violet";
            p.wall = M + "Pipe Glow";
            p.underside = M + "Road Underside";
            break;
    }
    return p;
}

// How often each piece of a level's palette comes up in its mode.
double weight(Mode mode, PieceKind k) {
    using P = PieceKind;
    // The values are relative, not percentages: in Ramp mode a Ramp at 5 comes up five times as
    // often as a piece at the default 1. Pieces missing from the level's own list are not drawn,
    // whatever their weight here.
    switch (mode) {
        case Mode::Classic:
            switch (k) {
                case P::Curve: return 3;
                case P::Chicane: return 2;
                case P::Kicker: return 2;
                case P::Straight: return 1.5;
                case P::Ramp: return 1.5;
                case P::Bumps: return 1.5;
                default: return 1;
            }
        case Mode::Ramp:
            switch (k) {
                case P::Ramp: return 5;
                case P::Kicker: return 3;
                case P::Gap: return 2;
                case P::Slope: return 1.5;
                default: return 1;
            }
        case Mode::Survival:
            switch (k) {
                case P::Bridge: return 3;
                case P::Chicane: return 3;
                case P::Curve: return 2.5;
                case P::Bumps: return 2;
                case P::Gap: return 1.5;
                default: return 1;
            }
        case Mode::Gravity:
            switch (k) {
                case P::Banked: return 3;
                case P::HalfPipe: return 3;
                case P::Slope: return 3;
                case P::Curve: return 2;
                default: return 1;
            }
    }
    return 1;
}

// Draws a piece in proportion to its weight, leaving out `avoid` so that pieces do not repeat,
// unless it is the only one listed. With Ramp 5, Kicker 3 and Gap 2, avoiding Gap, the total is 8;
// a draw of 0.7 gives 5.6, less 5 leaves 0.6, less 3 falls below zero, so Kicker is chosen. The
// list must not be empty.
PieceKind pick(Rng& rng, const LevelSpec& desc, PieceKind avoid) {
    double total = 0;
    for (PieceKind k : desc.pieces)
        if (k != avoid || desc.pieces.size() == 1) total += weight(desc.mode, k);
    double r = rng.unit() * total;
    for (PieceKind k : desc.pieces) {
        // Has to skip exactly what the sum above skipped, or the weights no longer add up to the
        // total.
        if (k == avoid && desc.pieces.size() > 1) continue;
        r -= weight(desc.mode, k);
        if (r < 0) return k;
    }
    // Reached when rounding leaves r at zero or just above after the last piece, or when the list
    // holds nothing but repeats of `avoid`.
    return desc.pieces.back();
}

double round2(double v) { return std::round(v * 100.0) / 100.0; }
Json vec(const dvec3& v) { return Json::array({v.x, v.y, v.z}); }

// Reads the driving line and the lengths, so the course must be complete, speeds included, before
// this is called. The sky list needs at least one entry, as its first becomes the starting sky.
Json settingsFor(const LevelSpec& desc, const SkySet& sky, const Course& course) {
    Json s;
    s["sky"] = sky.skies.front();
    s["skies"] = sky.skies;
    s["fog"] = {{"enabled", true}, {"mode", "Linear"}, {"color", sky.fogColor}, {"start", sky.fogStart}, {"end", sky.fogEnd}};
    s["ambient"] = "sky";
    s["course"] = {{"level", desc.level}, {"mode", modeName(desc.mode)}, {"difficulty", desc.difficulty},
                   {"length", std::round(course.pathPos)}, {"seed", desc.seed}};
    // Metres driven hanging under the road, for the level tests' table.
    if (desc.mode == Mode::Gravity) s["course"]["upsideDown"] = std::round(course.undersideLength);
    // The centre line and the speed to drive it at (x, y, z, m/s), for the autopilot.
    Json line = Json::array();
    for (const LinePoint& p : course.line())
        line.push_back(Json::array({round2(p.pos.x), round2(p.pos.y), round2(p.pos.z), round2(p.speed)}));
    s["drivingLine"] = line;
    return s;
}

// Makes an inactive parent whose children mark poses, numbered from 1. Only the yaw is kept from
// each pose.
Json markerList(const std::string& name, const std::string& childName, const std::vector<Pose>& poses) {
    Json children = Json::array();
    for (size_t i = 0; i < poses.size(); ++i)
        children.push_back({{"name", childName + " " + std::to_string(i + 1)},
                            {"position", vec(poses[i].pos)},
                            {"rotation", Json::array({0.0, poses[i].yaw, 0.0})}});
    return {{"name", name}, {"active", false}, {"children", children}};
}

}  // namespace

LevelScene buildLevel(const LevelSpec& desc, const SkySet& sky) {
    Rng rng(desc.seed);
    LevelStyle style = LevelStyle::of(desc.mode, desc.difficulty);
    Course course(paletteFor(desc.mode));
    CourseBuilder builder(course, rng, style);
    builder.start();

    // A 1000 m course gives 4.35, so 4 gates, 200 m apart: dividing by gates + 1 leaves a last
    // stretch between the final gate and the finish. Courses under 575 m get the minimum of 2.
    const int gates = std::clamp((int)std::lround(desc.length / 230.0), 2, 8);
    const double gateEvery = desc.length / (gates + 1);
    double nextGate = gateEvery;
    // Gravity: the course loops up under a road high above part-way along (earlier as the
    // levels rise), is driven hanging under it, and loops back down before the finish.
    const bool gravity = desc.mode == Mode::Gravity;
    const double flipUpAt = desc.length * style.lerp(0.5, 0.38);
    const double undersideWanted = desc.length * style.lerp(0.3, 0.5);
    constexpr double kCeiling = 48;
    bool flippedUp = false, flippedDown = false;
    dvec3 loopAt{0.0};
    // Passed to pick as the piece to avoid, so the first draw after the start is not a straight if
    // the list offers anything else.
    PieceKind last = PieceKind::Straight;
    int pieces = 1;
    // Each turn tries a due gate, then the loop up, then a piece under the road, then an ordinary
    // piece. A gate or loop that does not fit falls through to the steps below and is tried again
    // on the next turn, once the course has moved on.
    while (course.pathPos < desc.length) {
        if ((int)course.checkpoints().size() < gates && course.pathPos >= nextGate) {
            if (builder.checkpointStraight(desc.mode == Mode::Survival)) {
                // Steps from the planned distance, not from where the gate ended up, so one late
                // gate does not push back the rest.
                nextGate += gateEvery;
                ++pieces;
                continue;
            }
        }
        if (gravity && !flippedUp && course.pathPos >= flipUpAt) {
            // Read before flipUp extends the course, so that loopAt marks where the loop begins.
            dvec3 before = course.pose.pos;
            if (builder.flipUp(kCeiling)) {
                flippedUp = true;
                loopAt = before;
                // A gate straight after the loop: a revive from here on is under the road.
                if (builder.checkpointStraight(false)) ++pieces;
                ++pieces;
                continue;
            }
        }
        if (builder.underside()) {
            // Down again far enough from the loop up that the two stay apart.
            glm::dvec2 away{course.pose.pos.x - loopAt.x, course.pose.pos.z - loopAt.z};
            // Both conditions must hold: with enough metres driven but the road still within 150 m
            // of the loop, the course carries on underneath. The distance is measured on the
            // ground plane, since the height between the two roads says nothing about the loops
            // colliding.
            if (course.undersideLength >= undersideWanted && glm::length(away) > 150) {
                builder.flipDown();
                flippedDown = true;
                ++pieces;
                // Leaves the main loop even if the planned length is not reached yet; only a gate
                // and the finish follow the way down.
                break;
            }
            // Under the road: straights, curves and chicanes, tighter as the levels rise.
            static const PieceKind kUnder[] = {PieceKind::Straight, PieceKind::Curve, PieceKind::Chicane, PieceKind::Curve};
            // unit() stays below 1, so the index runs from 0 to 3, and Curve, listed twice, takes
            // half the draws. A straight stands in when the drawn piece does not fit.
            if (!builder.build(kUnder[(size_t)(rng.unit() * 4) % 4])) builder.build(PieceKind::Straight);
            ++pieces;
            continue;
        }
        bool built = false;
        for (int attempt = 0; attempt < 12 && !built; ++attempt) {
            PieceKind k = pick(rng, desc, last);
            if (builder.build(k)) {
                built = true;
                last = k;
            }
        }
        if (!built && !builder.build(PieceKind::Straight)) break;  // boxed in: finish here
        ++pieces;
    }
    if (gravity && flippedUp && !flippedDown) {
        // The course ran out under the road: down before the finish all the same.
        builder.flipDown();
        ++pieces;
    }
    // A gate after the way down too, so that where it fits, the last gate before the finish is not
    // one under the road.
    if (gravity && flippedUp && builder.checkpointStraight(false)) ++pieces;
    while ((int)course.checkpoints().size() < 2 && builder.checkpointStraight(false)) ++pieces;
    // Nothing may be added to the course after this: the code below takes the finish position from
    // its final pose, and the zones, clouds and scenery from its bounds and line.
    builder.finish();
    course.finishSpeeds();

    Json objects = Json::array();
    objects.push_back({{"template", "Level/Level HUD"}});
    objects.push_back({{"template", "Level/Main Camera"}});
    objects.push_back({{"template", "Level/Stunt Manager"}});
    // The light's yaw is drawn after the course is laid, so it cannot alter the track, but it does
    // come before the cloud draws.
    objects.push_back({{"name", "Directional light"},
                       {"rotation", Json::array({sky.lightPitch, std::round(rng.range(0, 360)), 0.0})},
                       {"components", Json::array({{{"type", "Light"},
                                                    {"fields", {{"color", sky.lightColor},
                                                                {"intensity", sky.lightIntensity},
                                                                {"shadows", "Soft"}}}}})}});
    objects.push_back({{"template", "Level/Start Platform"}});
    for (const Json& p : course.pieces()) objects.push_back(p);

    // The gates: inactive markers the checkpoint manager lists, one per gate, in order.
    Json marks = Json::array(), refs = Json::array();
    for (size_t i = 0; i < course.checkpoints().size(); ++i) {
        const Pose& p = course.checkpoints()[i];
        // Ids count up from 100, and the manager's list refers to the gates by these numbers, so
        // other objects in the scene must keep clear of them.
        int id = 100 + (int)i;
        marks.push_back({{"name", "Checkpoint " + std::to_string(i + 1)},
                         {"id", id},
                         {"active", false},
                         {"position", vec(p.pos)},
                         {"rotation", Json::array({0.0, p.yaw, p.underside ? 180.0 : 0.0})}});
        refs.push_back({{"ref", id}});
    }
    objects.push_back({{"name", "Checkpoints"},
                       {"components", Json::array({{{"type", "CheckpointManager"}, {"fields", {{"Checkpoints", refs}}}}})},
                       {"children", marks}});

    objects.push_back({{"template", "Level/Finish"},
                       {"name", "Finish"},
                       {"position", vec(course.pose.pos)},
                       {"rotation", Json::array({0.0, course.pose.yaw, 0.0})}});

    // One fail zone under the whole course, a little below its lowest road.
    dvec3 lo = course.boundsMin() - dvec3(40, 0, 40), hi = course.boundsMax() + dvec3(40, 0, 40);
    // y is the middle of a zone 6 m high, so its top lies 5.5 m under the lowest road. That top is
    // the y + 3.0 handed to addHazards; change the height and both must follow.
    double y = course.lowestSurface() - 8.5;
    objects.push_back({{"template", "Level/Fail Zone"},
                       {"name", "Fail Zone"},
                       {"position", Json::array({(lo.x + hi.x) / 2, y, (lo.z + hi.z) / 2})},
                       {"scale", Json::array({hi.x - lo.x, 6.0, hi.z - lo.z})}});

    // Stays at its zero defaults in Gravity, which has no hazards, so the setting and the summary
    // below need no special case.
    HazardSummary hazards;
    if (desc.mode != Mode::Gravity) hazards = addHazards(desc, style, course, y + 3.0, objects);

    if (!course.hazardSlots().empty()) objects.push_back(markerList("Hazard Slots", "Hazard Slot", course.hazardSlots()));
    if (gravity) {
        // Under reversed gravity a car that leaves the road falls upward: a fail zone above
        // the course catches it, and the camera switcher follows the flips.
        double top = course.highestSurface() + 14;
        // Covers the same ground as the lower zone. Its middle is 14 m above the highest surface,
        // which leaves 11 m of air below its underside.
        objects.push_back({{"template", "Level/Fail Zone"},
                           {"name", "Fail Zone Above"},
                           {"position", Json::array({(lo.x + hi.x) / 2, top, (lo.z + hi.z) / 2})},
                           {"scale", Json::array({hi.x - lo.x, 6.0, hi.z - lo.z})}});
        objects.push_back({{"name", "Camera Change"}, {"components", Json::array({{{"type", "CameraChange"}}})}});
    }

    // Clouds drifting under the course: one low-poly model, so the bank draws in one call.
    Json clouds = Json::array();
    // A 1000 m course gets 8 + 6 = 14 clouds.
    int cloudCount = 8 + (int)(course.pathPos / 150);
    for (int i = 0; i < cloudCount; ++i) {
        // Braces evaluate their values from left to right, which fixes the order of the draws;
        // with parentheses the compiler could choose, and one seed could give different clouds. At
        // 22 m or more below the lowest road, the clouds are placed under the fail zone, whose
        // bottom is at 11.5 m.
        dvec3 p{rng.range(lo.x - 60, hi.x + 60), course.lowestSurface() - rng.range(22, 45), rng.range(lo.z - 60, hi.z + 60)};
        dvec3 size{rng.range(25, 60), rng.range(4, 9), rng.range(18, 45)};
        clouds.push_back({{"name", "Cloud"},
                          {"position", vec(p)},
                          {"rotation", Json::array({0.0, std::round(rng.range(0, 180)), 0.0})},
                          {"scale", vec(size)},
                          {"components", Json::array({{{"type", "MeshRenderer"},
                                                       {"fields", {{"model", kCloudModel},
                                                                   {"sharedMaterial", course.palette().deco},
                                                                   {"castShadows", false}}}}})}});
    }
    objects.push_back({{"name", "Clouds"}, {"children", clouds}});
    // Draws from its own Rng, so changes to the scenery leave the course and clouds alone.
    SceneryPlan scenery = planScenery(desc, sky, course);
    objects.push_back(scenery.object);

    Json scene;
    scene["settings"] = settingsFor(desc, sky, course);
    // The key is left out when there are no hazards, not written as 0.
    if (hazards.count > 0) scene["settings"]["course"]["hazards"] = hazards.count;
    scene["objects"] = objects;

    LevelScene out;
    out.text = sceneText(scene);
    out.summary.length = course.pathPos;
    out.summary.pieces = pieces;
    out.summary.checkpoints = (int)course.checkpoints().size();
    // The 10 are the single objects: HUD, camera, stunt manager, light, start platform, checkpoint
    // list, finish, lower fail zone, and the cloud and scenery parents. A new fixed object means
    // raising it.
    out.summary.objects = course.objectCount() + cloudCount + scenery.rocks + marks.size() + 10;
    // Starting from 0 means a course that only descends reports 0, not a negative height.
    double top = 0;
    for (const LinePoint& p : course.line()) top = std::max(top, p.pos.y);
    out.summary.maxHeight = top;
    out.summary.widest = course.longestGap;
    out.summary.narrowest = course.narrowestRoad;
    out.summary.hazards = hazards.count;
    out.summary.fastestHazard = hazards.fastest;
    out.summary.water = hazards.water;
    return out;
}

}  // namespace levelgen
