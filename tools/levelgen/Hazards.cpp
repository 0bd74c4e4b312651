/*
 * Chooses where a level's hazards and water go and appends them as JSON objects to the level's
 * object list. Candidate spots come from the finished course, are put in driving order and are
 * then thinned by a count limit, a minimum spacing and the stretches that jumps need. For each
 * spot kept, the placer builds a parent object on the road with its parts as children in the
 * parent's frame, and updates the summary that is returned. The choice of spots and the details of
 * each hazard draw from two separate random streams, both seeded from the level's seed.
 */
#include "Hazards.h"

#include <algorithm>
#include <cmath>

#include "Rng.h"
#include "SpeedModel.h"

namespace levelgen {
namespace {
constexpr double kPi = 3.14159265358979323846;
const std::string kM = "Levels/Materials/";
constexpr double kWaterDrop = 2.5;  // metres from the lower end of a jump down to the water

Json vec(const dvec3& v) { return Json::array({v.x, v.y, v.z}); }
// Keeps the written numbers short: 97.34 becomes 97.3.
double round1(double v) { return std::round(v * 10.0) / 10.0; }

Json renderer(const std::string& mesh, const std::string& material) {
    return {{"type", "MeshRenderer"}, {"fields", {{"mesh", mesh}, {"sharedMaterial", material}}}};
}
// For parts that a script turns or moves: forces and gravity do not act on them.
Json kinematic() { return {{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}}; }
// Centre and size are in the owner's own units, so on a scaled object they are multiplied by its
// scale; water and the pads count on this.
Json trigger(const dvec3& center, const dvec3& size) {
    return {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"center", vec(center)}, {"size", vec(size)}}}};
}

// A box in its parent's frame: solid or only drawn.
Json part(const std::string& name, const dvec3& at, const dvec3& size, const std::string& material, bool solid,
          const dvec3& euler = dvec3(0.0)) {
    Json o = {{"name", name}, {"position", vec(at)}};
    // A part that is not turned gets no rotation entry at all.
    if (euler != dvec3(0.0)) o["rotation"] = vec(euler);
    o["scale"] = vec(size);
    Json comps = Json::array();
    if (solid) comps.push_back({{"type", "BoxCollider"}});
    comps.push_back(renderer("Box", material));
    o["components"] = comps;
    return o;
}

// Builds the hazards of one level; positions are on the road surface, headings in degrees.
class Placer {
public:
    // Keeps references to all four arguments, so they must outlive the placer. The seed product
    // can exceed 64 bits for large seeds and then wraps, which is well defined for unsigned
    // numbers.
    Placer(const LevelSpec& desc, const LevelStyle& style, const Course& course, Json& objects)
        : desc_(desc), style_(style), course_(course), objects_(objects), rng_(desc.seed * 7919 + 101) {}

    HazardSummary summary;

    void place(HazardKind kind, const Pose& at, double width) {
        // Indexed by the enum's value, so the order here must follow HazardKind. The number after
        // the name counts hazards of every kind together: a hammer followed by a fan gives Hammer
        // 1 and Fan 2.
        static const char* const kNames[] = {"Hammer", "Fan", "Spinner", "Swing Barrier", "Launch Pad", "Push Pad",
                                             "Crumbling Rails", "Rolling Balls"};
        Json o = {{"name", std::string(kNames[(int)kind]) + " " + std::to_string(summary.count + 1)},
                  {"position", vec(at.pos)},
                  {"rotation", Json::array({0.0, at.yaw, 0.0})}};
        Json kids = Json::array();
        // The parent's position and rotation are filled in before this because pushPad changes
        // them. The count goes up only afterwards, so the builders that derive an id from it get a
        // different one for each hazard.
        switch (kind) {
            case HazardKind::Hammer: hammer(o, kids, width); break;
            case HazardKind::Fan: fan(o, kids, width); break;
            case HazardKind::Spinner: spinner(o, kids, width); break;
            case HazardKind::Barrier: barrier(o, kids, width); break;
            case HazardKind::LaunchPad: launchPad(o, kids, width); break;
            case HazardKind::PushPad: pushPad(o, kids, width); break;
            case HazardKind::DropBlocks: dropBlocks(kids, width); break;
            case HazardKind::RollingBall: rollingBall(o, kids, at, width); break;
        }
        o["children"] = kids;
        objects_.push_back(o);
        ++summary.count;
    }

    void water(const JumpMark& j, double y) {
        const dvec3 dir = headingDir(j.yaw);
        dvec3 mid = (j.lip + j.foot) * 0.5;
        mid.y = y;
        // The water reaches 12 m past the road on each side and 15 m past each end of the gap. A
        // road 12 m wide over a horizontal gap of 20 m gets a surface of 36 by 50 m.
        double across = j.width + 24, along = glm::length(glm::dvec2(j.foot.x - j.lip.x, j.foot.z - j.lip.z)) + 30;
        // The reset points: on the run-up and on the landing deck, facing on down the course.
        Json points = Json::array(), refs = Json::array();
        const dvec3 up{0, 0.6, 0};
        // The first point lies 12 m into the run-up but at least 8 m before the ramp: a run-up of
        // 40 m puts it 28 m before the ramp, one of 15 m puts it 8 m before. The second is 10 m
        // short of the deck's end. Both float 0.6 m above the road.
        const dvec3 spots[] = {j.rampStart - dir * std::max(8.0, j.runUp - 12.0) + up, j.deckEnd - dir * 10.0 + up};
        for (int i = 0; i < 2; ++i) {
            // The ids tie the points to the references that the water's script holds, so both
            // lists are filled in the same pass.
            int id = 6000 + i;
            points.push_back({{"name", "Reset Point " + std::to_string(i + 1)},
                              {"id", id},
                              {"position", vec(spots[i])},
                              {"rotation", Json::array({0.0, j.yaw, 0.0})}});
            refs.push_back({{"ref", id}});
        }
        objects_.push_back({{"name", "Water Reset Points"}, {"children", points}});
        // The surface is the object (its renderer scrolls); the trigger reaches down to a
        // solid bed, so a car that falls in stays in the water until it is put back.
        constexpr double kThick = 0.3, kDepth = 1.4;
        // The height scale is 0.3, so the trigger's measures are divided by it: 1.4 / 0.3 + 1 is
        // about 5.67 units, or 1.7 m. Its top is level with the surface box and its bottom lies
        // 1.55 m below the centre, 0.15 m inside the bed, whose top is at 1.4 m.
        objects_.push_back(
            {{"name", "Water"},
             {"position", vec(mid)},
             {"rotation", Json::array({0.0, j.yaw, 0.0})},
             {"scale", Json::array({across, kThick, along})},
             {"components",
              Json::array({renderer("Box", kM + "Water"),
                           trigger({0, 0.5 - (kDepth / kThick + 1) / 2, 0}, {1, kDepth / kThick + 1, 1}),
                           {{"type", "WaterBasic"}, {"fields", {{"spawnPos", refs}}}}})}});
        objects_.push_back(part("Water Bed", mid - dvec3(0, kDepth + 0.5, 0), {across, 1.0, along}, kM + "Bridge Dark", true,
                                {0, j.yaw, 0}));
        summary.water = true;
    }

    double lerp(double easy, double hard) const { return style_.lerp(easy, hard); }

private:
    // Keeps the highest turning speed of the level, whichever way it turns. The hammer, fan and
    // spinner report here; the barrier's opening speed is not counted.
    void rate(double degreesPerSecond) { summary.fastest = std::max(summary.fastest, std::abs(degreesPerSecond)); }
    double phase() { return std::round(rng_.range(0, 360)); }

    void hammer(Json&, Json& kids, double w) {
        // Puts the inner faces of the posts 0.55 m outside the road edge, so they take nothing
        // from its width.
        const double h = 6.2, post = w / 2 + 0.8;
        kids.push_back(part("Post L", {-post, h / 2, 0}, {0.5, h + 0.6, 0.5}, course_.palette().pillar, true));
        kids.push_back(part("Post R", {post, h / 2, 0}, {0.5, h + 0.6, 0.5}, course_.palette().pillar, true));
        // The beam is only drawn, as the arm can start at any angle and may stand straight up
        // through it.
        kids.push_back(part("Beam", {0, h + 0.5, 0}, {2 * post + 0.5, 0.4, 0.6}, course_.palette().pillar, false));
        // The random factor varies the speed by a tenth either way: halfway in hardness the base
        // is 100, giving 90 to 110.
        double speed = round1(lerp(70, 130) * rng_.range(0.9, 1.1));
        rate(speed);
        // The arm and head hang from the pivot at 6.2 m, so turning the pivot swings both. At the
        // lowest point the head's underside is 4.9 + 0.7 = 5.6 m below it, which leaves 0.6 m
        // above the road. The head is at most 4 m wide, and narrower on roads under about 5.3 m.
        Json pivot = {{"name", "Hammer Pivot"},
                      {"position", Json::array({0.0, h, 0.0})},
                      {"rotation", Json::array({phase(), 0.0, 0.0})},
                      {"components", Json::array({kinematic(), {{"type", "HammerRotation"}, {"fields", {{"speed", speed}}}}})},
                      {"children", Json::array({part("Arm", {0, -2.3, 0}, {0.35, 4.6, 0.35}, kM + "Hazard Steel", true),
                                                part("Head", {0, -4.9, 0}, {std::min(w * 0.75, 4.0), 1.4, 1.4},
                                                     kM + "Ramp Hazard", true)})}};
        kids.push_back(pivot);
    }

    void fan(Json&, Json& kids, double w) {
        // The blade reaches 5 m from the hub, so its tip passes 0.8 m above the road. On a narrow
        // road the mast is held at 5.8 m to stay out of the blade's circle: a width of 8 m would
        // otherwise put it at 5.2 m.
        const double hub = 5.8, mast = std::max(w / 2 + 1.2, 5.8);
        kids.push_back(part("Fan Mast", {mast, hub / 2 + 0.5, 0}, {0.6, hub + 1, 0.6}, course_.palette().pillar, true));
        // Set 0.6 m back along the road so that it clears the turning blade; the hub cap fills the
        // space between them.
        kids.push_back(part("Fan Arm", {mast / 2, hub, -0.6}, {mast, 0.35, 0.35}, course_.palette().pillar, false));
        double speed = round1(lerp(45, 95) * rng_.range(0.9, 1.1));
        rate(speed);
        Json blades = {{"name", "Fan Hub"},
                       {"position", Json::array({0.0, hub, 0.0})},
                       {"rotation", Json::array({0.0, 0.0, phase()})},
                       {"components", Json::array({kinematic(), {{"type", "FanRotation"}, {"fields", {{"speed", speed}}}}})},
                       {"children", Json::array({part("Blade", {0, 0, 0}, {0.7, 10.0, 0.3}, kM + "Hazard Red", true),
                                                 part("Hub Cap", {0, 0, -0.3}, {1.2, 1.2, 0.4}, kM + "Hazard Steel", false)})}};
        kids.push_back(blades);
    }

    void spinner(Json&, Json& kids, double w) {
        // On a road 12 m wide the post stands 6.7 m from the middle and the arm is 8.4 m long, so
        // it reaches 1.7 m past the middle and leaves 4.3 m of the far side free.
        const double side = rng_.chance(0.5) ? -1 : 1, x = side * (w / 2 + 0.7), len = w * 0.6 + 1.2;  // to just past the middle
        kids.push_back(part("Spinner Post", {x, 0.5, 0}, {0.6, 1.0, 0.6}, course_.palette().pillar, true));
        double speed = round1(lerp(0.5, 0.9) * rng_.range(0.9, 1.1));
        // The script's speed multiplies the 60 degree turn given in rotation_, so 0.9 counts as 54
        // degrees per second in the summary.
        rate(60 * speed);
        // The sweeper is centred half its length from the pivot, which makes it turn about its end
        // rather than its middle.
        Json arm = {{"name", "Spinner Arm"},
                    {"position", Json::array({x, 0.75, 0.0})},
                    {"rotation", Json::array({0.0, phase(), 0.0})},
                    {"components", Json::array({kinematic(), {{"type", "Spinner"},
                                                              {"fields", {{"speed", speed}, {"rotation_", Json::array({0, 60, 0})}}}}})},
                    {"children", Json::array({part("Sweeper", {len / 2, 0, 0}, {len, 0.5, 0.5}, kM + "Ramp Hazard", true)})}};
        kids.push_back(arm);
    }

    void barrier(Json& o, Json& kids, double w) {
        // A gate across the road, hinged at one side; it opens away from the car as the car
        // comes within 40 m and closes once it is 8 m past. Hinged on the left it opens by
        // turning the other way round.
        const bool left = rng_.chance(0.5);
        const double side = left ? -1 : 1, hinge = side * (w / 2 + 0.15);
        const int id = 7000 + summary.count;
        // Falls as the level gets harder, from 150 to 110, so a harder gate opens more slowly. No
        // random factor is applied here.
        double speed = round1(lerp(150, 110));
        kids.push_back(part("Barrier Post", {hinge + side * 0.25, 0.9, 0}, {0.4, 1.8, 0.4}, course_.palette().pillar, true));
        // The gate is offset by half its width towards the road, so it spans the road from the
        // hinge. Its id lets the script on the parent find the pivot to turn.
        kids.push_back({{"name", "Barrier Pivot"},
                        {"id", id},
                        {"position", Json::array({hinge, 0.9, 0.0})},
                        {"components", Json::array({kinematic()})},
                        {"children", Json::array({part("Gate", {-side * w / 2, 0, 0}, {w, 1.2, 0.25}, kM + "Ramp Hazard", true)})}});
        Json fields = {{"barrierPivot", {{"ref", id}}}, {"yAxis", true}, {"rotationSpeed", speed},
                       {"maxAngel", left ? -90 : 90}, {"minAngel", 0}, {"isReverse", left}};
        // Centred 16 m before the gate and 48 m long, the trigger covers -16 - 24 = -40 to -16 +
        // 24 = 8, which gives the two distances above.
        o["components"] = Json::array({trigger({0, 1.5, -16}, {w + 2, 4, 48}), {{"type", "BarrierOpeningScript"}, {"fields", fields}}});
    }

    void launchPad(Json& o, Json& kids, double w) {
        // The pad rises 12 cm out of the road and sinks back: a kick, not a wall.
        o["scale"] = Json::array({std::min(w - 1.5, 4.0), 0.12, 3.0});
        // Higher difficulty raises launchSpeed from 1.5 to 2.5 and lowers frequency from 2.5 to
        // 1.5.
        Json fields = {{"launchSpeed", round1(lerp(1.5, 2.5))}, {"compressSpeed", 1.0}, {"frequency", round1(lerp(2.5, 1.5))}};
        // Heights here are in units of the parent's 0.12 m. The random start of 0 to 0.9 is
        // therefore at most about 11 cm, and the trigger reaches 4 units, or 48 cm, above the pad.
        // The top piece hangs half its height below the pivot, so at height 0 its upper face is
        // flush with the road.
        kids.push_back({{"name", "Pad"},
                        {"position", Json::array({0.0, round1(rng_.range(0.04, 0.9)), 0.0})},
                        {"components", Json::array({kinematic(), trigger({0, 2, 0}, {1, 4, 1}), {{"type", "box_out"}, {"fields", fields}}})},
                        {"children", Json::array({part("Pad Top", {0, -0.5, 0}, {1, 1, 1}, kM + "Ramp Hazard", true)})}});
    }

    void pushPad(Json& o, Json&, double w) {
        // It pushes along its own back: turned round, that is on down the road.
        o["rotation"] = Json::array({0.0, o["rotation"][1].get<double>() + 180.0, 0.0});
        // Half the pad's thickness of 4 cm, so that its underside lies on the road surface.
        o["position"][1] = o["position"][1].get<double>() + 0.02;
        o["scale"] = Json::array({w - 1.0, 0.04, 3.0});
        // There is no solid collider, only the trigger, so a car drives through the pad. The
        // trigger spans -2 to 38 units of 0.04 m, from 8 cm below the pad's centre to 1.52 m above
        // it.
        o["components"] = Json::array({renderer("Box", kM + "Push Pad"), trigger({0, 18, 0}, {1, 40, 1}),
                                       {{"type", "SpingBox"}, {"fields", {{"thrust", std::round(lerp(90000, 150000))}}}}});
    }

    void dropBlocks(Json& kids, double w) {
        // Rails of loose blocks along both edges: a block that is hit drops 3 s later.
        for (double side : {-1.0, 1.0})
            for (int i = 0; i < 5; ++i) {
                // Five blocks a side, centred at -8, -4, 0, 4 and 8 m. Each is 3.8 m long, which
                // leaves gaps of 0.2 m, and the inner faces lie exactly on the road's edges.
                Json b = part("Loose Block", {side * (w / 2 + 0.3), 0.35, -8.0 + i * 4.0}, {0.6, 0.7, 3.8}, kM + "Hazard Steel", true);
                b["components"].push_back({{"type", "DelayedMoveBox"}});
                // The limit is set 60 m below the lowest road of the whole course, so a block is
                // still above it when level with any part of the road.
                b["components"].push_back({{"type", "FallAway"}, {"fields", {{"belowY", std::round(course_.lowestSurface() - 60)}}}});
                kids.push_back(b);
            }
    }

    void rollingBall(Json& o, Json& kids, const Pose& at, double w) {
        // A chute beside the road lets balls loose across it.
        const double side = rng_.chance(0.5) ? -1 : 1, run = 9, drop = 3;
        // A drop of 3 m over a run of 9 m is a tilt of about 18.4 degrees; the sign lifts the
        // outer end on whichever side the chute stands.
        const double roll = side * std::atan2(drop, run) * 180 / kPi;
        dvec3 top{side * (w / 2 + run), drop, 0}, foot{side * (w / 2), 0, 0};
        // Lowered by half the chute's thickness, so that its upper face rather than its middle
        // meets the road edge.
        dvec3 mid = (top + foot) * 0.5 - dvec3(0, 0.2, 0);
        kids.push_back(part("Chute", mid, {std::sqrt(run * run + drop * drop), 0.4, 4}, course_.palette().bridge, true, {0, 0, roll}));
        kids.push_back(part("Chute Back", {side * (w / 2 + run + 0.3), drop + 0.5, 0}, {0.4, 1.4, 4}, course_.palette().bridge, true));
        const int id = 7500 + summary.count;
        // The ball is written inactive and with an id: it is the object that the spawning script
        // on the parent refers to.
        kids.push_back({{"name", "Rolling Ball"},
                        {"id", id},
                        {"active", false},
                        {"position", Json::array({side * (w / 2 + run - 1), drop + 1.2, 0.0})},
                        {"scale", Json::array({1.4, 1.4, 1.4})},
                        {"components", Json::array({{{"type", "SphereCollider"}},
                                                    {{"type", "Rigidbody"}, {"fields", {{"mass", 15}}}},
                                                    renderer("Sphere", kM + "Hazard Red"),
                                                    {{"type", "FallAway"}, {"fields", {{"belowY", std::round(course_.lowestSurface() - 60)}}}}})}});
        const dvec3 right = rightDir(at.yaw), fwd = headingDir(at.yaw);
        // The script's corner positions are given in world coordinates, unlike the children, so
        // the offsets are turned by the hazard's heading here. The two corners differ by 2.4 m
        // along the road, within the chute's 4 m.
        auto world = [&](double x, double y, double z) { return at.pos + right * x + dvec3(0, y, 0) + fwd * z; };
        Json corners = Json::array({vec(world(side * (w / 2 + run - 1), drop + 1.2, -1.2)), vec(world(side * (w / 2 + run - 1), drop + 1.4, 1.2))});
        o["components"] = Json::array({{{"type", "CreateRandomObj"},
                                        {"fields", {{"pos_", corners}, {"Obj_", {{"ref", id}}}, {"delay_", round1(lerp(5.0, 2.5))}}}}});
    }

    const LevelSpec& desc_;
    const LevelStyle& style_;
    const Course& course_;
    Json& objects_;
    Rng rng_;
};

// Metres along the driving line of the point nearest to `p`.
double alongOf(const Course& c, const dvec3& p) {
    double best = 1e18, at = 0, run = 0;
    const auto& line = c.line();
    // Only the points of the line are compared, not the stretches between them, so the answer is
    // as fine as their spacing. The distance includes height, which tells apart roads that cross
    // above one another. On a tie the earlier point wins, and an empty line gives 0.
    for (size_t i = 0; i < line.size(); ++i) {
        if (i > 0) run += glm::length(line[i].pos - line[i - 1].pos);
        double d = glm::length(line[i].pos - p);
        if (d < best) best = d, at = run;
    }
    return at;
}

bool has(const LevelSpec& d, HazardKind k) { return std::find(d.hazards.begin(), d.hazards.end(), k) != d.hazards.end(); }

}  // namespace

HazardSummary addHazards(const LevelSpec& desc, const LevelStyle& style, const Course& course, double failZoneTop,
                         Json& objects) {
    Placer placer(desc, style, course, objects);
    Rng rng(desc.seed * 31 + 7);
    if (!desc.hazards.empty()) {
        // Where they go: Survival's hazard slots, or the open straights of the other modes.
        std::vector<Pose> spots;
        if (desc.mode == Mode::Survival) {
            spots = course.hazardSlots();
        } else {
            for (const StraightMark& s : course.openStraights())
                if (s.length >= 30) spots.push_back({s.start + headingDir(s.yaw) * (s.length / 2), s.yaw});
            // And past the gates, where Survival has its slots.
            for (const Pose& g : course.checkpoints()) spots.push_back({g.pos + headingDir(g.yaw) * 12.6, g.yaw});
            // Straights and gates were added as two separate lists. The spacing test further down
            // looks only at the hazard placed last, so it needs the spots in driving order.
            std::stable_sort(spots.begin(), spots.end(), [&](const Pose& a, const Pose& b) { return alongOf(course, a.pos) < alongOf(course, b.pos); });
        }
        // Ramp levels: a launch pad on the run-up of each of the two biggest jumps.
        std::vector<HazardKind> rotation;
        for (HazardKind k : desc.hazards)
            if (!(desc.mode == Mode::Ramp && k == HazardKind::LaunchPad)) rotation.push_back(k);
        if (has(desc, HazardKind::LaunchPad) && desc.mode == Mode::Ramp) {
            std::vector<JumpMark> jumps = course.jumps();
            std::stable_sort(jumps.begin(), jumps.end(), [](const JumpMark& a, const JumpMark& b) { return a.gap > b.gap; });
            // Only the two widest gaps are considered: if one has a run-up under 30 m it gets no
            // pad, and the third is not tried instead. A run-up of 50 m puts the pad 38 m before
            // the ramp. These pads do not count towards the limit below.
            for (size_t i = 0; i < jumps.size() && i < 2; ++i)
                if (jumps[i].runUp >= 30)  // early on the run-up, 20 m at least before the ramp
                    placer.place(HazardKind::LaunchPad,
                                 {jumps[i].rampStart - headingDir(jumps[i].yaw) * std::max(20.0, jumps[i].runUp - 12), jumps[i].yaw},
                                 jumps[i].width);
        }
        // How many: Survival fills more of its slots as it gets harder; Classic takes a few.
        double fill = desc.mode == Mode::Survival ? style.lerp(0.6, 1.0) : 1.0;
        // Whole-number division rounds towards zero, so difficulties 1 and 2 give 0 hazards, 3 to
        // 5 give 1, 6 and 7 give 2, 8 and 9 give 3, and 10 gives 4. The 1000 for Survival leaves
        // the number to its slots.
        int most = desc.mode == Mode::Survival ? 1000 : 1 + (desc.difficulty - 4) / 2;
        // A car held back by a hazard must still reach a jump's speed: none on the stretch
        // it needs from a standstill, nor on the jump itself.
        std::vector<std::pair<double, double>> keepClear;
        for (const JumpMark& j : course.jumps()) {
            double ramp = alongOf(course, j.rampStart);
            // With the ramp at 300 m, a standing start needing 80 m and the deck ending at 360 m,
            // the stretch from 195 to 360 m stays free.
            keepClear.push_back({ramp - SpeedModel::runUp(0, j.speed) - 25, alongOf(course, j.deckEnd)});
        }
        auto nearJump = [&](const dvec3& p) {
            double a = alongOf(course, p);
            for (const auto& [from, to] : keepClear)
                if (a > from && a < to) return true;
            return false;
        };
        // Far outside the course, so that the first spot passes the spacing test.
        dvec3 last{1e9};
        int placed = 0;
        // Starts at a random kind. The lower limit of 0 keeps the range valid when the rotation is
        // empty, as on a Ramp level whose only hazard is the launch pad.
        size_t next = rng.pick(0, std::max(0, (int)rotation.size() - 1));
        // The fill chance is drawn only for spots that pass the spacing test, and before the jump
        // test. Reordering these conditions would change the random sequence and with it the
        // hazards of existing levels.
        for (const Pose& s : spots) {
            if (rotation.empty() || placed >= most) break;
            // Room to react between two: never closer than 35 m.
            if (glm::length(s.pos - last) < 35 || !rng.chance(fill) || nearJump(s.pos)) continue;
            placer.place(rotation[next % rotation.size()], s, style.width);
            // Usually moves on to the next kind and now and then skips one, so the order is not
            // strictly regular. Spots passed over do not advance it.
            next += 1 + (rng.chance(0.3) ? 1 : 0);
            last = s.pos;
            ++placed;
        }
    }
    if (desc.water) {
        // Under the biggest jump with height enough above the fail zone.
        const JumpMark* best = nullptr;
        for (const JumpMark& j : course.jumps()) {
            // The height of the bed's upper face; the 1.4 must match kDepth in the placer's water
            // method. With the lip at 8 m and the foot at 6 m it is 6 - 2.5 - 1.4 = 2.1, so the
            // fail zone must top out below 1.6. Without such a jump the level gets no water.
            double bed = std::min(j.lip.y, j.foot.y) - kWaterDrop - 1.4;
            if (bed > failZoneTop + 0.5 && (!best || j.gap > best->gap)) best = &j;
        }
        if (best) placer.water(*best, std::min(best->lip.y, best->foot.y) - kWaterDrop);
    }
    return placer.summary;
}

}  // namespace levelgen
