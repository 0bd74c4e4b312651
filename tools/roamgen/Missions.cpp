// The mission markers, the mission manager, the course templates and the props the
// destruction runs are made of.
#include <algorithm>
#include <cmath>

#include "Roam.h"

namespace roamgen {
namespace {

using namespace ids;

// Paths are built by plain joining, so both prefixes have to end in a slash. buildTemplates writes
// the same two prefixes out as literals when it registers the results, so a change here has to be
// made there too, or the references name nothing.
const std::string kM = "FreeRoam/Materials/", kT = "FreeRoam/Missions/";

// Picks the colour by the mission's kind. A kind not tested here falls through to the stunt
// marker, so a new kind still gets a material. Each name returned has its entry in the table in
// buildTemplates.
std::string markerMaterial(const Mission& m) {
    if (m.kind == "wreck") return kM + "Marker Wreck";
    if (m.kind == "trial") return kM + "Marker Trial";
    if (m.kind == "trap") return kM + "Marker Trap";
    if (m.kind == "race") return kM + "Marker Race";
    return kM + "Marker Stunt";
}

// Rings along the waypoints, `every` metres apart, the first on the first waypoint and
// the last on the last; each a metre above the road, where the car is put.
std::vector<Vec> ringsAlong(const Mission& m) {
    // The path needs at least one waypoint, since front() is read straight away. With exactly one
    // the loop never runs and the result is a single ring.
    std::vector<Vec> out{m.path.front()};
    // Distance already driven since the last ring when a stretch ends, so the spacing carries on
    // over the waypoint. With rings 50 m apart and a first stretch of 120 m, rings land at 50 and
    // 100, carry becomes 20, and the next stretch starts with s = 30.
    double carry = 0;
    for (size_t i = 1; i < m.path.size(); ++i) {
        Vec a = m.path[i - 1], b = m.path[i];
        double len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
        double s = m.every - carry;
        // Stops short of the stretch's end by 0.35 of the spacing, so that the ring put on the
        // last waypoint is not crowded. On a last stretch of 160 m at 50 m spacing the limit is
        // 142.5, so the ring at 150 is dropped and the one at 160 stands instead. The spacing must
        // be above zero, or s never advances and the loop does not end.
        while (s < len - m.every * 0.35) {
            double t = s / len;
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t});
            s += m.every;
        }
        // s has already stepped past the last ring, so one spacing is taken back to find it. When
        // a short stretch got no ring at all, this comes to the old carry plus the whole stretch,
        // and the distance keeps adding up.
        carry = len - (s - m.every);
        if (i + 1 == m.path.size()) out.push_back(b);
    }
    // Raised once at the end, so the interpolation above works on road heights and no ring is
    // lifted twice.
    for (auto& p : out) p.y += 1.0;
    return out;
}

// Places one prop by reference to its template. The position is local, so callers subtract the
// marker's position first. A yaw of zero writes no rotation at all.
Json prop(const std::string& tpl, const std::string& name, Vec local, double yaw = 0) {
    Json o = {{"template", kT + tpl}, {"name", name}, {"position", vec(local)}};
    if (yaw != 0) o["rotation"] = Json::array({0.0, yaw, 0.0});
    return o;
}

// The props of a destruction run around its area: the targets first (crates, logs and
// barrels that vanish), then walls, poles and cones that are in the way but do not count.
Json wreckProps(const Mission& m, Rng& rng) {
    // The numbers come from the generator shared by all the courses. Adding, removing or
    // reordering a draw here moves every later draw, and with it the props of this and the
    // following wreck missions.
    Json kids = Json::array();
    Vec c = m.path.back();
    // The kinds repeat in fours with the crate twice, so half of a full round are crates: 8
    // targets give 4 crates, 2 logs and 2 barrels.
    const char* kinds[] = {"Crate", "Log", "Crate", "Barrel"};
    for (int i = 0; i < m.targets; ++i) {
        // Each target turns about 137.5 degrees on from the one before, and the radius grows with
        // the square root of the index, which spreads them evenly over a disc instead of in rows
        // or spokes. The first is 7 m from the middle, the fifth 15.4 m and the tenth 19.6 m. The
        // small random angle keeps the pattern from showing.
        double a = i * 2.39996 + rng.range(-0.2, 0.2), r = 7 + 4.2 * std::sqrt((double)i);
        Vec w{c.x + r * std::sin(a), 0, c.z + r * std::cos(a)};
        // The height is that of the prop's centre. A log is 1 m thick and lies with its centre at
        // 0.5, while a crate is 2 m high and needs 1.0. The test looks at the first letter only,
        // so another kind beginning with L would be laid low as well.
        Vec local{w.x - m.marker.x, kinds[i % 4][0] == 'L' ? 0.5 : 1.0, w.z - m.marker.z};
        kids.push_back(prop(kinds[i % 4], std::to_string(i + 1), local, std::round(rng.range(0, 180))));
    }
    for (int i = 0; i < 2; ++i) {
        // The walls stand outside the targets: target radii reach 30 m only at index 30, so with
        // up to 30 targets their centres stay within the nearest wall distance.
        double a = rng.range(0, 6.283), r = rng.range(30, 36);
        // Multiplying by 57.3 turns radians into degrees, so the wall's yaw follows its bearing
        // from the middle.
        kids.push_back(prop("Brick Wall", "Wall " + std::to_string(i + 1), {c.x + r * std::sin(a) - m.marker.x, 0, c.z + r * std::cos(a) - m.marker.z}, std::round(a * 57.3)));
    }
    for (int i = 0; i < 4; ++i) {
        // A quarter turn between poles, with 0.4 radians added so that they do not line up with
        // the cones, which stand on the axes at 6 m. The height of 3 is half the pole's 6 m, which
        // sets its foot at the marker's level.
        double a = i * 1.5708 + 0.4, r = 10;
        kids.push_back(prop("Pole", "Pole " + std::to_string(i + 1), {c.x + r * std::sin(a) - m.marker.x, 3, c.z + r * std::cos(a) - m.marker.z}));
    }
    for (int i = 0; i < 4; ++i) {
        double a = i * 1.5708, r = 6;
        kids.push_back(prop("Cone", "Cone " + std::to_string(i + 1), {c.x + r * std::sin(a) - m.marker.x, 0.5, c.z + r * std::cos(a) - m.marker.z}));
    }
    return kids;
}

// ---- races ----

constexpr double kCornerRadius = 12;  // metres, the race line round a street corner
constexpr double kLane = 3;           // metres either side of the middle of the road on the grid
constexpr double kRow = 9;            // metres between the rows of the grid

// Length on the ground plan, without height. Race distances are measured this way, while
// ringsAlong includes the climb.
double flatLen(Vec a, Vec b) { return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z)); }

// The path, laps times round, with its corners rounded: the middle of the road a car drives.
std::vector<Vec> raceLine(const Mission& m) {
    // Laps after the first skip waypoint 0, because a circuit is expected to end on the waypoint
    // it began with. A, B, C, A driven twice becomes A, B, C, A, B, C, A, without a doubled A. At
    // least one lap is needed, as front() is read next.
    std::vector<Vec> path;
    for (int lap = 0; lap < m.laps; ++lap)
        for (size_t i = lap == 0 ? 0 : 1; i < m.path.size(); ++i) path.push_back(m.path[i]);
    std::vector<Vec> out{path.front()};
    // Only inner points are rounded. The start and the finish stay exact, but the point where one
    // lap runs into the next is an inner point and is rounded like a street corner.
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        Vec a = path[i - 1], c = path[i], b = path[i + 1];
        // Both lengths are divisors below, so neighbouring waypoints must differ in x or z. A
        // difference in height alone is not enough.
        double lin = flatLen(a, c), lout = flatLen(c, b);
        // Half of each neighbouring stretch is the limit, so the curves at its two ends cannot
        // overlap. Two corners 16 m apart get 8 m each and meet in the middle.
        double r = std::min({kCornerRadius, lin / 2, lout / 2});
        // Unit directions into and out of the corner, on the ground plan.
        Vec in{(c.x - a.x) / lin, 0, (c.z - a.z) / lin}, outd{(b.x - c.x) / lout, 0, (b.z - c.z) / lout};
        for (int k = 0; k <= 4; ++k) {
            // A quadratic curve from r before the corner to r after it.
            double t = k / 4.0;
            // The curve runs from p0 to p2 with the corner itself as its control point. For a
            // right angle at the origin, coming along +z and leaving along +x with r = 12, it
            // starts at (0, -12), passes (3, -3) halfway and ends at (12, 0). The corner's height
            // is kept along the whole curve.
            Vec p0{c.x - in.x * r, c.y, c.z - in.z * r}, p2{c.x + outd.x * r, c.y, c.z + outd.z * r};
            out.push_back({(1 - t) * (1 - t) * p0.x + 2 * (1 - t) * t * c.x + t * t * p2.x, c.y,
                           (1 - t) * (1 - t) * p0.z + 2 * (1 - t) * t * c.z + t * t * p2.z});
        }
    }
    out.push_back(path.back());
    // Rounded to centimetres here, before the line is handed on, so the gates and the route
    // written to the file are worked out from the same points.
    for (auto& p : out) {
        p.x = std::round(p.x * 100) / 100;
        p.z = std::round(p.z * 100) / 100;
    }
    return out;
}

// The gates along the race line, `every` metres apart on each lap, each lap's last on the line.
std::vector<Vec> raceGates(const Mission& m, const std::vector<Vec>& line) {
    // along[i] is the distance driven from the start to line[i], so it never decreases, which the
    // search in the function below relies on.
    std::vector<double> along{0};
    for (size_t i = 1; i < line.size(); ++i) along.push_back(along.back() + flatLen(line[i - 1], line[i]));
    // Finds the point s metres along the line by walking to the first stretch that ends at or past
    // s. The walk stops at the last stretch, so a distance just beyond the end through rounding
    // lands on the last point. It reads i - 1 and i, so the line needs two points.
    auto at = [&](double s) {
        size_t i = 1;
        while (i + 1 < line.size() && along[i] < s) ++i;
        // Where two rounded corners meet halfway, the end of one curve and the start of the next
        // are the same point. That stretch has no length, and t is set to 0 instead of dividing by
        // it.
        double len = along[i] - along[i - 1], t = len > 1e-9 ? (s - along[i - 1]) / len : 0;
        t = std::clamp(t, 0.0, 1.0);
        Vec a = line[i - 1], b = line[i];
        return Vec{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    };
    const double total = along.back(), lap = total / m.laps;
    // The spacing asked for is a goal: it is adjusted to a whole number of gates per lap. A lap of
    // 1000 m at 150 m gives 6.67, rounded to 7 gates about 143 m apart. At least one gate is kept,
    // so a lap shorter than the spacing still has its finish.
    const int perLap = std::max(1, (int)std::round(lap / m.every));
    std::vector<Vec> out{line.front()};
    // k starts at 1 because the gate at distance 0 is already in the list, and a lap's gate k =
    // perLap also serves as the start of the next. Two laps with 7 gates each give 15 in all.
    for (int l = 0; l < m.laps; ++l)
        for (int k = 1; k <= perLap; ++k) out.push_back(at(l * lap + lap * k / perLap));
    for (auto& p : out) {
        p.x = std::round(p.x * 100) / 100, p.z = std::round(p.z * 100) / 100;
        p.y += 1.0;
    }
    return out;
}

// Builds the inactive race object that RaceCourse points at: the route, the grid and the camera
// mount. The grid's positions are relative to the marker, whereas the route keeps the coordinates
// of the line. The small ids are references within this one template, so each must stay unique in
// it.
Json raceObject(const Mission& m, const std::vector<Vec>& line) {
    // The grid faces down the first stretch; the player in the front row on the left.
    const Vec s = line.front();
    // Only z is compared, so the first stretch has to run along z for the grid to face down it.
    // The path needs two waypoints. course() uses the same test to move the start gate, and the
    // two must agree.
    const double dir = m.path[1].z > m.path[0].z ? 1 : -1;
    const double yaw = dir > 0 ? 0 : 180;
    // Turns an offset seen from the driver into one from the marker. Facing the other way is a
    // half turn, so dir flips both axes: for a race toward -z, 3 m right is x - 3 and 9 m back is
    // z + 9.
    auto local = [&](double right, double back, double up) {
        return Vec{s.x + right * dir - m.marker.x, s.y + up, s.z - back * dir - m.marker.z};
    };
    Json slotRefs = Json::array(), cars = Json::array(), kids = Json::array();
    Json points = Json::array();
    for (const Vec& p : line) points.push_back(vec({p.x, p.y + 0.5, p.z}));
    kids.push_back({{"name", "Route"},
                    {"components", Json::array({{{"type", "RaceRoute"},
                                                 {"fields", {{"points", points}, {"pace", m.pace}, {"lead", 40}, {"checkpointRadius", 8}}}}})}});
    // Id 10 sits on the Transform component, not on the object as with the opponents' slots, and
    // playerSpawn refers to it.
    Json player = {{"name", "Player Slot"}, {"position", vec(local(-kLane, 0, 0.6))}, {"rotation", Json::array({0.0, yaw, 0.0})},
                   {"components", Json::array({{{"type", "Transform"}, {"id", 10}}})}};
    kids.push_back(player);
    // The player on pole; the opponents staggered behind.
    const Vec slots[] = {{kLane, 0, kRow * 0.6}, {-kLane, 0, kRow * 1.2}, {kLane, 0, kRow * 1.8}};
    // The offsets come to 5.4 m back on the right, 10.8 m on the left and 16.2 m on the right.
    // Three slots and three cars are written whatever the mission asks for; opponentsAmount
    // carries the number wanted. The car names are those raceProps gives its templates.
    for (int i = 0; i < 3; ++i) {
        kids.push_back({{"name", "Grid " + std::to_string(i + 1)}, {"id", 20 + i},
                        {"position", vec(local(slots[i].x, slots[i].z, 0.6))}, {"rotation", Json::array({0.0, yaw, 0.0})}});
        slotRefs.push_back(ref(20 + i));
        cars.push_back(kT + "Opponent " + std::to_string(i + 1));
    }
    // The mount stands in the middle of the road, level with the front row. The last key of the
    // fly-over in raceProps has x at -3, which is the player's -kLane, so a change of lane width
    // calls for a change there.
    kids.push_back({{"name", "Start Camera Mount"}, {"id", 30}, {"position", vec(local(0, 0, 0))}, {"rotation", Json::array({0.0, yaw, 0.0})}});
    Json f = {{"playerSpawn", ref(10)},
              {"aiCars", cars},
              {"aicarsPos", slotRefs},
              {"animCamPos", ref(30)},
              {"opponentsAmount", m.opponents},
              {"startRaceCamera", kT + "Race Start Camera"},
              {"startRaceCount", kT + "Race Countdown"}};
    // Id 1 is what the RaceCourse component in course() refers to.
    return {{"name", "Race"}, {"id", 1}, {"active", false},
            {"components", Json::array({{{"type", "HeadToHeadRace"}, {"fields", f}}})}, {"children", kids}};
}

// Makes the level template of one mission. The index goes into its name, and buildMissions writes
// the same index into the mission's record, so both must walk the missions in the same order.
Json course(const Mission& m, int index, Rng& rng) {
    // Worked out once and passed to both raceGates and raceObject, so the gates lie on the line
    // that the route follows. It stays empty for the other kinds.
    std::vector<Vec> line;
    if (m.kind == "race") line = raceLine(m);
    std::vector<Vec> rings = m.kind == "race" ? raceGates(m, line) : ringsAlong(m);
    if (m.kind == "race") {
        // The player starts in the start gate, on the left of the front row.
        const double dir = m.path[1].z > m.path[0].z ? 1 : -1;
        // The same sideways shift as the player slot in raceObject. Only the first gate moves; the
        // rest stay on the middle of the road.
        rings.front().x -= kLane * dir;
    }
    if (m.kind == "wreck") rings = {rings.front(), rings.back()};  // the start and one gate at the yard
    // Ring positions keep the coordinates of the path, unlike the props and grid slots, which are
    // relative to the marker.
    Json pos = Json::array();
    for (const Vec& p : rings) pos.push_back(vec(p));
    // The amount written is m.target, while wreckProps places m.targets props. They are separate
    // fields of the mission and easily mixed up.
    Json f = {{"levelState", 0},
              {"ring", kT + (m.kind == "trap" ? "Speed Trap" : "Ring")},
              {"ringPosition", pos},
              {"lastObjMaterial", kM + "Finish Ring"},
              {"destructionMode_", m.kind == "wreck"},
              {"destructionAmout", m.kind == "wreck" ? m.target : 0},
              {"speedTrapMode_", m.kind == "trap"},
              {"speedtrap_Target", m.speedTarget},
              {"timeMode", m.timed()},
              // Traps and destruction test the time left even when nothing counts down.
              {"leveltime", m.timed() ? m.time : 9999.0}};
    Json o = {{"name", "Course " + std::to_string(index)},
              {"tag", "LevelManager"},
              {"components", Json::array({{{"type", "LevelManager"}, {"fields", f}}})}};
    if (m.kind == "wreck") o["children"] = wreckProps(m, rng);
    if (m.kind == "race") {
        o["components"].push_back({{"type", "RaceCourse"}, {"fields", {{"race", ref(1)}, {"laps", m.laps}}}});
        o["children"] = Json::array({raceObject(m, line)});
    }
    return {{"template", o}};
}

// One loose fragment: the shape with a body of its own, placed ahead of the components shape()
// made. The mass is per piece, so a crate of eight pieces at 2 weighs 16.
Json piece(const std::string& mesh, Vec at, Vec scale, const std::string& mat, double mass) {
    Json o = shape(mesh, "Piece", at, scale, mat);
    o["components"].insert(o["components"].begin(), Json{{"type", "Rigidbody"}, {"fields", {{"mass", mass}}}});
    return o;
}

// The body is kinematic, so physics does not push the whole prop about while it stands. The
// collider sits on the root and the look is a child made without one. An empty name for the pieces
// writes null as the fragments.
Json breakable(const std::string& name, Vec colliderSize, Json look, const std::string& pieces) {
    return {{"template",
             {{"name", name},
              {"components", Json::array({{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
                                          {{"type", "BoxCollider"}, {"fields", {{"size", vec(colliderSize)}}}},
                                          {{"type", "BreakableObject"}, {"fields", {{"fragments", pieces.empty() ? Json() : Json(kT + pieces)}}}}})},
              {"children", Json::array({look})}}}};
}

// The race's pieces: the opponents (the player's own car models, driven by a follow
// driver), the start camera with its fly-over, the countdown.
std::vector<std::pair<std::string, Json>> raceProps() {
    // The names given here are the ones raceObject refers to with the kT prefix, so they have to
    // change in both places.
    std::vector<std::pair<std::string, Json>> out;
    // Held on the grid along the ground and about the vertical until the start clears it.
    const int gridHold = 2 | 8 | 32;
    const char* models[] = {"Cars/Car1", "Cars/Car2", "Cars/Car3"};
    // Each opponent is built on a car template and adds its own name, tag and components. FollowAI
    // is stored disabled, so the car does not begin by driving off the grid.
    for (int i = 0; i < 3; ++i)
        out.push_back({"Opponent " + std::to_string(i + 1),
                       {{"template",
                         {{"template", models[i]},
                          {"name", "Opponent " + std::to_string(i + 1)},
                          {"tag", "Untagged"},
                          {"components", Json::array({{{"type", "FollowAI"}, {"enabled", false},
                                                       {"fields", {{"followDistance", 5}, {"speedLimit", 45}, {"turnSlowdown", 0.4}}}},
                                                      {{"type", "AIcontrolToggle"}},
                                                      {{"type", "RaceDriver"}, {"fields", {{"gridConstraints", gridHold}}}}})}}}}});
    // The fly-over, round the grid from high in front to behind the player's car.
    Json keysPos = Json::array({Json::array({0, -12, 30, 45}), Json::array({1.4, 22, 12, 8}), Json::array({2.6, 10, 5, -18}),
                                Json::array({3.4, -3, 3.2, -9})});
    // A key is the time followed by the three angles, and the times match those of the position
    // keys so that turning and travel keep step. The yaw ends on 360 rather than 0: from 330 it
    // goes on the same way for 30 degrees, where 0 would swing the camera all the way back.
    Json keysRot = Json::array({Json::array({0, 30, 165, 0}), Json::array({1.4, 25, 250, 0}), Json::array({2.6, 10, 330, 0}),
                                Json::array({3.4, 8, 360, 0})});
    // The event sits at 3.4 s, the time of the last keys, so it comes when the flight ends. If the
    // flight is made longer or shorter, the event has to move with it. ClampForever holds the last
    // view afterwards.
    Json fly = {{"name", "CameraMovementRaceStart"}, {"wrapMode", "ClampForever"},
                {"tracks", Json::array({{{"property", "position"}, {"interpolation", "Smooth"}, {"keys", keysPos}},
                                        {{"property", "rotation"}, {"interpolation", "Smooth"}, {"keys", keysRot}}})},
                {"events", Json::array({{{"time", 3.4}, {"function", "AnimationEvent__"}}})}};
    // One key, equal to the first position of the flight, so that the camera does not jump when
    // the flight takes over from this default state.
    Json idle = {{"name", "Idle"}, {"tracks", Json::array({{{"property", "position"}, {"keys", Json::array({Json::array({0, -12, 30, 45})})}}})}};
    out.push_back({"Race Start Camera",
                   {{"template",
                     {{"name", "Race Start Camera"},
                      {"tag", "MainCamera"},
                      {"components", Json::array({{{"type", "Camera"}, {"fields", {{"fieldOfView", 55}, {"farClipPlane", 1500}}}},
                                                  {{"type", "Animator"}, {"fields", {{"states", Json::array({{{"name", "Idle"}, {"motion", idle}},
                                                                                                         {{"name", "CameraMovementRaceStart"}, {"motion", fly}}})},
                                                                                      {"defaultState", "Idle"}}}},
                                                  {{"type", "CameraAnimator"}},
                                                  {{"type", "StartRaceAnim"}}})}}}}});
    // The countdown: 3, 2, 1, GO!, each a second, growing in and then switched off.
    Json digits = Json::array();
    const char* words[] = {"3", "2", "1", "GO!"};
    for (int i = 0; i < 4; ++i) {
        const bool go = i == 3;
        Json t = uiText(words[i], words[i], go ? 150 : 170, rect(0.5, 0.5, 0.5, 0.5, 0, 60, 600, 240), 0, go ? "#2ecc71ff" : "#ffffffff");
        // Each word is stored switched off, to be shown in its turn. The order of the children is
        // the order of the count.
        t["active"] = false;
        // The word shrinks from 1.8 times its size to normal in 0.3 s. The text goes off at 0.95
        // s, just before the next second begins, and GO! already at 0.7 s. Only the Text component
        // is switched, so the object itself stays as it is.
        Json show = {{"name", "Show"},
                     {"tracks", Json::array({{{"property", "scale"}, {"interpolation", "Smooth"},
                                              {"keys", Json::array({Json::array({0, 1.8, 1.8, 1}), Json::array({0.3, 1, 1, 1})})}},
                                             {{"property", "Text.enabled"}, {"keys", Json::array({Json::array({0, 1}), Json::array({go ? 0.7 : 0.95, 0})})}}})}};
        // Added after the rectangle and the text, whose places in the list come from uiText.
        t["components"].push_back({{"type", "Animator"}, {"fields", {{"states", Json::array({{{"name", "Show"}, {"motion", show}}})}}}});
        digits.push_back(t);
    }
    out.push_back({"Race Countdown",
                   {{"template",
                     {{"name", "Race Countdown"},
                      {"components", Json::array({{{"type", "Canvas"}, {"fields", {{"sortingOrder", 5}}}}, {{"type", "CountDownTimer"}}})},
                      {"children", digits}}}}});
    return out;
}

std::vector<std::pair<std::string, Json>> props() {
    std::vector<std::pair<std::string, Json>> out;
    // The ring gate: stored inactive; child 0 is the trigger part the course names.
    auto gate = [](const std::string& name, const std::string& mat, bool trap) {
        // Made without a collider of its own because a trigger is inserted below. Rings are put 1
        // m above the road, so this 8 m panel centred 2 m higher reaches from 1 m under the road
        // to 7 m over it and leaves no gap beneath.
        Json part = shape("Box", "Gate", {0, 2, 0}, {10, 8, 0.25}, mat, 0, 0, 0, false);
        // The trigger's size is in the panel's own scaled units: 12 times the thickness of 0.25
        // makes it 3 m deep. The panel can look thin while a fast car still spends some distance
        // inside the trigger.
        part["components"].insert(part["components"].begin(),
                                  Json{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", Json::array({1.0, 1.0, 12.0})}}}});
        part["components"].push_back({{"type", "PickUp"}});
        Json root = {{"name", name}, {"active", false}};
        if (trap) root["components"] = Json::array({{{"type", "SpeedTrap"}}});
        // The panel has to stay first in this list. The posts' inner faces are 0.1 m clear of the
        // 10 m panel, and the beam's 11.4 m covers them exactly: twice 5.4 plus one post width of
        // 0.6.
        root["children"] = Json::array({part, shape("Cylinder", "Post Left", {-5.4, 3, 0}, {0.6, 3, 0.6}, kM + "Post", 0, 0, 0, false),
                                         shape("Cylinder", "Post Right", {5.4, 3, 0}, {0.6, 3, 0.6}, kM + "Post", 0, 0, 0, false),
                                         shape("Box", "Top", {0, 6.3, 0}, {11.4, 0.6, 0.6}, kM + "Post", 0, 0, 0, false)});
        return Json{{"template", root}};
    };
    out.push_back({"Ring", gate("Ring", kM + "Ring", false)});
    out.push_back({"Speed Trap", gate("Speed Trap", kM + "Trap Ring", true)});
    Json crateBits = Json::array();
    // The index picks one of eight corners: its lowest bit gives x, the next z and the highest y.
    // Piece 5 is at (0.5, 0.5, -0.5). At 0.95 m a side on centres 1 m apart, they fill the 2 m
    // crate without touching, so they do not start out pressed into each other.
    for (int i = 0; i < 8; ++i) crateBits.push_back(piece("Box", {(i % 2) - 0.5, (i / 4) - 0.5, ((i / 2) % 2) - 0.5}, {0.95, 0.95, 0.95}, kM + "Wood", 2));
    out.push_back({"Crate Pieces", {{"template", {{"name", "Crate Pieces"}, {"children", Json::array({group("fragments", crateBits)})}}}}});
    Json logBits = Json::array();
    // Four slices with centres from -1.5 to 1.5 along z. A cylinder is two units high at scale 1,
    // so 0.5 makes each slice 1 m long and the four make up the 4 m log.
    for (int i = 0; i < 4; ++i) logBits.push_back(piece("Cylinder", {0, 0, -1.5 + i}, {0.9, 0.5, 0.9}, kM + "Wood", 3));
    // piece() takes no rotation, so the slices are laid along z afterwards.
    for (auto& b : logBits) b["rotation"] = Json::array({90.0, 0.0, 0.0});
    out.push_back({"Log Pieces", {{"template", {{"name", "Log Pieces"}, {"children", Json::array({group("fragments", logBits)})}}}}});
    out.push_back({"Crate", breakable("Crate", {2, 2, 2}, shape("Box", "Look", {0, 0, 0}, {2, 2, 2}, kM + "Wood", 0, 0, 0, false), "Crate Pieces")});
    // The arguments after the material are yaw, pitch and roll, so the 90 is the pitch that lays
    // the cylinder along z. Its length of 4 m and thickness of 1 m match the collider given on the
    // next line.
    Json logLook = shape("Cylinder", "Look", {0, 0, 0}, {1, 2, 1}, kM + "Wood", 0, 90, 0, false);
    out.push_back({"Log", breakable("Log", {1, 1, 4}, logLook, "Log Pieces")});
    // A barrel whose look is called "0": it simply vanishes.
    out.push_back({"Barrel", breakable("Barrel", {1.2, 1.6, 1.2}, shape("Cylinder", "0", {0, 0, 0}, {1.2, 0.8, 1.2}, kM + "Hazard", 0, 0, 0, false), "")});
    // A brick wall: twelve bricks held until the car touches one.
    Json bricks = Json::array(), bodies = Json::array();
    // Three rows of four. Odd rows are shifted by 0.4 m to break the joints. Brick 7, with i = 6,
    // is in row 1, column 2, at x = 1.2 and y = 1.35. The steps of 1.6 and 0.9 leave small gaps
    // round bricks of 1.5 by 0.85.
    for (int i = 0; i < 12; ++i) {
        int row = i / 4, col = i % 4;
        Json b = shape("Box", "Brick " + std::to_string(i + 1), {-2.4 + col * 1.6 + (row % 2) * 0.4, 0.45 + row * 0.9, 0}, {1.5, 0.85, 0.8}, kM + "Brick", 0, 0, 0, false);
        // The list is built anew, keeping only the renderer. It is at index 0 because the shape
        // was made without a collider; with one, index 0 would be the collider and the look would
        // be lost.
        b["components"] = Json::array({{{"type", "Rigidbody"}, {"id", 100 + i}, {"fields", {{"isKinematic", true}, {"mass", 4}}}},
                                       {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}},
                                       b["components"][0], {{"type", "BrickBreak"}}});
        bricks.push_back(b);
        // Ids 100 to 111 are on the bricks' bodies, and the wall's root lists them all, so that
        // one component reaches every brick.
        bodies.push_back(ref(100 + i));
    }
    out.push_back({"Brick Wall", {{"template", {{"name", "Brick Wall"},
                                                {"components", Json::array({{{"type", "BrickBreak"}, {"fields", {{"breakableRB", bodies}}}}})},
                                                {"children", bricks}}}}});
    Json pole = shape("Cylinder", "Pole", {0, 0, 0}, {0.35, 3, 0.35}, kM + "Pole");
    // 126 is the sum of the bits 2 to 64, which in Unity's numbering freezes all movement and
    // turning. The pole has a normal body but stands rigid as long as this is set.
    pole["components"].insert(pole["components"].begin(), Json{{"type", "Rigidbody"}, {"fields", {{"constraints", 126}}}});
    pole["components"].push_back({{"type", "DestoryPoles"}});
    out.push_back({"Pole", {{"template", pole}}});
    Json cone = shape("Cylinder", "Cone", {0, 0, 0}, {0.8, 0.5, 0.8}, kM + "Cone");
    // Kinematic, so the cone stays put, at its place among the targets, instead of being rolled by
    // physics.
    cone["components"].insert(cone["components"].begin(), Json{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}});
    cone["components"].push_back({{"type", "DestroyObjafterCollision"}, {"fields", {{"destroyAfter", 3}}}});
    out.push_back({"Cone", {{"template", cone}}});
    for (auto& r : raceProps()) out.push_back(r);
    return out;
}

// The floats block is written even for the default gloss, so a caller can add further values to
// it, as buildingLooks does.
Json material(const std::string& color, double gloss = 0.1, const std::string& shader = "Standard") {
    return {{"material", {{"shader", shader}, {"color", color}, {"floats", {{"_Glossiness", gloss}}}}}};
}

// The town's four building looks: a facade of storeys with windows, some rooms lit, on
// the walls (plain wall on the roofs), its texture beside it.
std::vector<std::pair<std::string, Json>> buildingLooks() {
    // One building look. The window count decides both the texture's width and how far it
    // stretches along the wall.
    struct Look {
        const char* name;
        const char* wall;
        const char* glass;
        int windows;  // across one 9 m stretch of wall
        double gloss;
    };
    const Look looks[] = {{"A", "#c9b79c", "#2c3a48", 3, 0.1}, {"B", "#8e9aa6", "#25384f", 4, 0.3},
                          {"C", "#b5654a", "#2a2f38", 3, 0.1}, {"D", "#e4e0d6", "#30465c", 2, 0.1}};
    std::vector<std::pair<std::string, Json>> out;
    for (const Look& l : looks) {
        // A power-of-two width keeps the software renderer's texture reads on its fast path:
        // three windows to 9 m become four to 12 m, the same windows.
        int cells = l.windows;
        while (cells & (cells - 1)) ++cells;
        // cells is now the next power of two, and the texture is stretched by the same ratio so
        // windows keep their width: 3 windows become 4 cells over 12 m, while 2 and 4 stay at 9 m.
        const double span = 9.0 * cells / l.windows;
        std::string tex = std::string("FreeRoam/Textures/Facade ") + l.name;
        // Each cell is 32 pixels square, so four cells make 128 by 32. The letter goes into the
        // seed so that A and C, which both have 3 windows, get different ones: 86 and 88.
        out.push_back({tex, {{"texture", {{"pattern", "windows"}, {"size", Json::array({32 * cells, 32})}, {"cells", cells},
                                           {"seed", l.windows * 7 + l.name[0]}, {"grain", 0.9},
                                           {"colors", Json::array({l.wall, l.glass, "#ffe6a8"})}, {"filter", "Bilinear"}}}}});
        Json m = material("#ffffff", l.gloss);
        m["material"]["mainTexture"] = tex;
        // Repeats per metre: once in the span sideways and once in 3.5 m upward, which makes one
        // row of windows a storey.
        m["material"]["mainTextureScale"] = Json::array({1.0 / span, 1.0 / 3.5});
        m["material"]["floats"]["_FacadeUV"] = 1;
        out.push_back({std::string("FreeRoam/Materials/Building ") + l.name, m});
    }
    return out;
}

}  // namespace

// Builds the marker objects and the manager with its records in one pass. Record, marker and
// course template belong together only by the index i, so the mission order must be the same here
// and in buildTemplates.
Json buildMissions(const Description& d) {
    Json markers = Json::array(), records = Json::array();
    for (size_t i = 0; i < d.missions.size(); ++i) {
        const Mission& m = d.missions[i];
        // A pillar in the mission's colour, topped by a board that turns to face the car.
        Json board = {{"name", "Board"},
                      {"position", vec({0, 14.6, 0})},
                      {"components", Json::array({{{"type", "LookAt"}}})},
                      {"children", Json::array({box("Panel", {0, 0, 0}, {5.2, 2.6, 0.3}, markerMaterial(m), 0, 0, false),
                                                box("Stripe", {0, 0, 0}, {4.4, 0.45, 0.36}, kM + "Pole", 0, 0, false)})}};
        // The pillar's scale of 6 makes it 12 m high from the ground. The board's lower edge is at
        // 13.3 m, so it floats clear above it.
        Json sign = {{"name", "Sign"},
                     {"active", false},  // the range check shows it
                     {"children", Json::array({shape("Cylinder", "Pillar", {0, 6, 0}, {3, 6, 3}, markerMaterial(m), 0, 0, 0, false), board})}};
        // A marker carries two ids: one on the object and one on its Transform. The record's
        // spawnPoints refers to the Transform's. The trigger is 14 m square like the pad is wide,
        // and its centre at half its height stands it on the ground.
        markers.push_back({{"name", std::to_string(i)},
                           {"id", kMarker + (int)i},
                           {"position", vec(m.marker)},
                           {"components", Json::array({{{"type", "Transform"}, {"id", kMarkerTransform + (int)i}},
                                                       {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"center", Json::array({0, 3, 0})}, {"size", Json::array({14, 6, 14})}}}},
                                                       {{"type", "StartMission"}}})},
                           {"children", Json::array({sign, shape("Cylinder", "Pad", {0, 0.05, 0}, {14, 0.05, 14}, markerMaterial(m), 0, 0, 0, false)})}});
        // The time is written even for missions without a limit; isTimeBounded says whether it
        // counts.
        records.push_back({{"missionName", m.name},
                           {"missionType", m.missionType()},
                           {"missionTemplate", kT + "Course " + std::to_string(i)},
                           {"spawnPoints", ref(kMarkerTransform + (int)i)},
                           {"discription", m.text},
                           {"time", m.time},
                           {"target", m.target},
                           {"reward", m.reward},
                           {"statement_", m.statement},
                           {"isUnlocked", m.unlocked},
                           {"isTimeBounded", m.timed()}});
    }
    // These three lists are read by mission type, so each holds kTypes entries in the order of
    // kTypeTitles.
    Json titles = Json::array(), thumbs = Json::array(), icons = Json::array();
    for (int t = 0; t < kTypes; ++t) {
        titles.push_back(kTypeTitles[t]);
        thumbs.push_back(ref(kThumbnail + t));
        icons.push_back(missionIcon(t));
    }
    // The references point at ids given to the interface elsewhere. Both sides use the same
    // constants, so a renumbering stays in step.
    Json f = {{"lockImage_", ref(kLockImage)},
              {"startbtn", ref(kStartButton)},
              {"canvasManager", ref(kCanvasManager)},
              {"missionPanel", ref(kMissionPanel)},
              {"missionTitle", ref(kMissionTitle)},
              {"missionDifficulity", ref(kMissionDifficulty)},
              {"missionDescription", ref(kObjectiveDescription)},
              {"missionThumbnail", thumbs},
              {"missionTypes", titles},
              {"difficulity", Json::array({"Easy", "Medium", "Hard"})},
              {"missionObjectivePanel", ref(kObjectivePanel)},
              {"objectivetarget", ref(kObjectiveIcon)},
              {"timeBG", ref(kTimeBadge)},
              {"time", ref(kTimeLabel)},
              {"target", ref(kTargetLabel)},
              {"missionStatement", ref(kStatement)},
              {"objectivereward", ref(kRewardLabel)},
              {"objectivePanel_TargetThumbs", icons},
              {"mission_", records}};
    return {{"name", "Missions"},
            {"components", Json::array({{{"type", "MissionManager"}, {"id", kMissionManager}, {"fields", f}}})},
            {"children", markers}};
}

// The courses come first and in mission order, and they alone draw from rng. Putting a wreck
// mission earlier in the list therefore changes the layout of the wreck missions behind it.
std::vector<std::pair<std::string, Json>> buildTemplates(const Description& d, Rng& rng) {
    std::vector<std::pair<std::string, Json>> out;
    for (size_t i = 0; i < d.missions.size(); ++i)
        out.push_back({"FreeRoam/Missions/Course " + std::to_string(i), course(d.missions[i], (int)i, rng)});
    for (auto& [name, t] : props()) out.push_back({"FreeRoam/Missions/" + name, t});
    const std::pair<const char*, Json> mats[] = {
        {"Grass", material("#5f8f3e")},          {"Countryside", material("#ffffff")},
        {"Water", {{"material", {{"shader", "Transparent"}, {"color", Json::array({0.15, 0.4, 0.65, 0.7})},
                                 {"mainTexture", "Levels/Textures/Water"}, {"mainTextureScale", Json::array({40, 30})},
                                 {"vectors", {{"WaveSpeed", Json::array({0.6, 0.35, 0, 0})}}},
                                 {"floats", {{"_Glossiness", 0.9}, {"_WaveScale", 1.0}}}}}}},
        {"Wood", material(palette::kWood)},      {"Hazard", material("#e2a51b")},
        {"Brick", material("#a9482f")},          {"Pole", material("#d9d9d9", 0.4)},
        {"Cone", material("#ff7a1a")},           {"Post", material("#2b2f36", 0.5)},
        {"Ring", {{"material", {{"shader", "Transparent"}, {"color", Json::array({0.2, 0.9, 0.4, 0.35})}, {"floats", {{"_Glossiness", 0.8}}}}}}},
        {"Trap Ring", {{"material", {{"shader", "Transparent"}, {"color", Json::array({1.0, 0.6, 0.1, 0.35})}, {"floats", {{"_Glossiness", 0.8}}}}}}},
        {"Finish Ring", {{"material", {{"shader", "Transparent"}, {"color", Json::array({1.0, 0.2, 0.25, 0.45})}, {"floats", {{"_Glossiness", 0.8}}}}}}},
        {"Marker Stunt", material("#27ae60")},  {"Marker Trial", material("#2e86c1")},
        {"Marker Trap", material("#d68910")},   {"Marker Wreck", material("#c0392b")},
        {"Marker Race", material("#7d3c98")},
        {"Arrow", material("#f7dc6f", 0.6)},
    };
    // The names in the table are bare and get their path here.
    for (const auto& [name, m] : mats) out.push_back({std::string("FreeRoam/Materials/") + name, m});
    // These entries already carry full paths, since they mix textures and materials, so no prefix
    // is added. They belong to a temporary list and can be moved out.
    for (auto& look : buildingLooks()) out.push_back(std::move(look));
    return out;
}

}  // namespace roamgen
