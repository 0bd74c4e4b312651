/*
 * Turns road geometry into JSON scene objects and records the driving line and covered ground
 * beside them. slab and kerbs take their frame from eulerFor and frameAxes, then go through box to
 * add, which hangs the object under the newest piece. Points must arrive in driving order, because
 * point derives the reachable speed from the one before; finishSpeeds needs the complete line.
 * mark and rollback cut a failed piece off again.
 */
#include "Course.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "SpeedModel.h"

namespace levelgen {
namespace {
constexpr double kPi = 3.14159265358979323846;
double rad(double d) { return d * kPi / 180.0; }
double deg(double r) { return r * 180.0 / kPi; }

Json vec(const dvec3& v) { return Json::array({v.x, v.y, v.z}); }

Json renderer(const std::string& mesh, const std::string& material, bool shadows) {
    Json f = {{"mesh", mesh}, {"sharedMaterial", material}};
    if (!shadows) f["castShadows"] = false;
    return {{"type", "MeshRenderer"}, {"fields", f}};
}

// Distance between the segments p0-p1 and q0-q1 in the ground plane.
double segmentDistance2d(dvec3 p0, dvec3 p1, dvec3 q0, dvec3 q1) {
    auto flat = [](dvec3 v) { return glm::dvec2(v.x, v.z); };
    glm::dvec2 a = flat(p0), b = flat(p1), c = flat(q0), d = flat(q1);
    auto pointSeg = [](glm::dvec2 p, glm::dvec2 s0, glm::dvec2 s1) {
        glm::dvec2 s = s1 - s0;
        double l2 = glm::dot(s, s);
        // A segment of zero length has no direction, so the distance is taken to its start.
        double t = l2 > 0 ? std::clamp(glm::dot(p - s0, s) / l2, 0.0, 1.0) : 0.0;
        return glm::length(p - (s0 + t * s));
    };
    auto cross = [](glm::dvec2 u, glm::dvec2 v) { return u.x * v.y - u.y * v.x; };
    double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a), d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    // Opposite signs on both tests mean the segments cross. Parallel or collinear ones fall
    // through to the end point distances.
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return 0.0;
    return std::min({pointSeg(a, c, d), pointSeg(b, c, d), pointSeg(c, a, b), pointSeg(d, a, b)});
}
}  // namespace

dvec3 headingDir(double yawDeg) { return {std::sin(rad(yawDeg)), 0.0, std::cos(rad(yawDeg))}; }
dvec3 rightDir(double yawDeg) { return {std::cos(rad(yawDeg)), 0.0, -std::sin(rad(yawDeg))}; }

dvec3 eulerFor(const dvec3& forward, double roll) {
    dvec3 f = glm::normalize(forward);
    double yaw = deg(std::atan2(f.x, f.z));
    // Negative because a positive turn about X tips +Z downward: forward (0, 1, 1) gives pitch
    // -45. The clamp keeps rounding from pushing asin out of its domain. The direction must not be
    // zero, or normalize yields NaN.
    double pitch = -deg(std::asin(std::clamp(f.y, -1.0, 1.0)));
    return {pitch, yaw, roll};
}

void frameAxes(const dvec3& euler, dvec3& right, dvec3& up, dvec3& forward) {
    glm::dquat qx = glm::angleAxis(rad(euler.x), dvec3(1, 0, 0));
    glm::dquat qy = glm::angleAxis(rad(euler.y), dvec3(0, 1, 0));
    glm::dquat qz = glm::angleAxis(rad(euler.z), dvec3(0, 0, 1));
    // The rightmost factor acts first: roll, pitch, yaw. Rolling about Z leaves forward unchanged,
    // which is why eulerFor can pass roll straight through.
    glm::dquat q = qy * qx * qz;
    right = q * dvec3(1, 0, 0);
    up = q * dvec3(0, 1, 0);
    forward = q * dvec3(0, 0, 1);
}

void Course::beginPiece(const std::string& kind) {
    char name[64];
    std::snprintf(name, sizeof name, "%02zu %s", pieces_.size() + 1, kind.c_str());
    pieces_.push_back(Json{{"name", name}, {"children", Json::array()}});
    ++objects_;
}

// Use the returned reference before the next add or beginPiece, since growing the containers may
// move the object. Nested children count as part of the one object.
Json& Course::add(Json object) {
    if (pieces_.empty()) beginPiece("Track");
    Json& children = pieces_.back()["children"];
    children.push_back(std::move(object));
    ++objects_;
    return children.back();
}

Json& Course::box(const std::string& name, const dvec3& center, const dvec3& euler, const dvec3& size,
                  const std::string& material, bool solid, bool shadows) {
    Json o = {{"name", name}, {"position", vec(center)}};
    if (euler != dvec3(0.0)) o["rotation"] = vec(euler);
    o["scale"] = vec(size);
    Json comps = Json::array();
    if (solid) comps.push_back({{"type", "BoxCollider"}});
    comps.push_back(renderer("Box", material, shadows));
    o["components"] = comps;
    return add(std::move(o));
}

Json& Course::slab(const std::string& name, const dvec3& a, const dvec3& b, double width, double roll,
                   const std::string& material, double extend, double thickness) {
    dvec3 e = eulerFor(b - a, roll);
    dvec3 right, up, fwd;
    frameAxes(e, right, up, fwd);
    double len = glm::length(b - a) + 2 * extend;
    // Sinks the box half its thickness along its own up axis, so a-b lies on the top face. A level
    // slab at y = 5, 1 thick, is centred at 4.5; rolled by 180 it is centred at 5.5 and a-b lies
    // on its underside.
    dvec3 center = (a + b) * 0.5 - up * (thickness * 0.5);
    lowest_ = std::min({lowest_, a.y, b.y});
    highest_ = std::max({highest_, a.y, b.y});
    return box(name, center, e, {width, thickness, len}, material, true);
}

void Course::kerbs(const dvec3& a, const dvec3& b, double width, double roll, double extend) {
    dvec3 e = eulerFor(b - a, roll);
    dvec3 right, up, fwd;
    frameAxes(e, right, up, fwd);
    double len = glm::length(b - a) + 2 * extend;
    dvec3 mid = (a + b) * 0.5 + up * 0.08;
    // Half the kerb's 0.7 width inside the edge: on a 12 m road the offset is 5.65 and the kerb
    // spans 5.3 to 6.
    double off = width * 0.5 - 0.35;
    box("Kerb L", mid - right * off, e, {0.7, 0.16, len}, palette_.kerb, false, false);
    box("Kerb R", mid + right * off, e, {0.7, 0.16, len}, palette_.kerb, false, false);
}

void Course::pillar(const dvec3& surface, double yaw, double width) {
    constexpr double kHeight = 30;
    // The top sits 1 m below the surface, matching slab's default thickness: for a surface at y =
    // 10 the column runs from 9 down to -21.
    dvec3 c = surface - dvec3(0, 1.0 + kHeight * 0.5, 0);
    box("Pillar", c, {0, yaw, 0}, {width, kHeight, width}, palette_.pillar, false);
}

void Course::point(const dvec3& p, double cap, bool air) {
    LinePoint lp;
    lp.pos = p;
    lp.cap = cap;
    lp.air = air;
    if (line_.empty()) {
        lp.reach = 0;
    } else {
        const LinePoint& prev = line_.back();
        double ds = glm::length(p - prev.pos);
        // A step that touches a flight point gains nothing; the car keeps the speed it had.
        lp.reach = air || prev.air ? prev.reach : SpeedModel::accelerateOver(prev.reach, ds);
    }
    // Clipped before it is stored, so a slow point also limits what later points can reach.
    lp.reach = std::min(lp.reach, cap);
    line_.push_back(lp);
}

void Course::finishSpeeds() {
    for (auto& p : line_) p.speed = std::min(p.cap, p.reach);
    // Runs from the end so next.speed is already final when it limits the point before it.
    for (size_t i = line_.size(); i-- > 1;) {
        LinePoint& prev = line_[i - 1];
        const LinePoint& next = line_[i];
        if (next.air || prev.air) continue;  // a take-off speed is not braked away
        double ds = glm::length(next.pos - prev.pos);
        prev.speed = std::min(prev.speed, SpeedModel::brakeFrom(next.speed, ds));
    }
}

void Course::cover(const dvec3& a, const dvec3& b, double width) {
    // Stamped with where the stretch ends, so a long one stays "just behind" until passed.
    cover_.push_back({a, b, width * 0.5, pathPos + glm::length(b - a)});
    double hw = width * 0.5;
    for (const dvec3& p : {a, b}) {
        // Half the width is added along both x and z, which encloses the stretch at any heading.
        min_ = glm::min(min_, p - dvec3(hw, 0, hw));
        max_ = glm::max(max_, p + dvec3(hw, 0, hw));
    }
}

bool Course::isClear(const dvec3& a, const dvec3& b, double width) const {
    constexpr double kRecent = 90;   // metres of the course just behind, which may touch
    constexpr double kSpacing = 14;  // air between two parts of the course
    for (const Footprint& f : cover_) {
        // With pathPos at 500, a stretch ending at 430 is skipped and one ending at 400 is tested.
        if (f.pathPos > pathPos - kRecent) continue;
        // Height is ignored, so a crossing far above still counts. Two 12 m roads need 6 + 6 + 14
        // = 26 m between centre lines.
        if (segmentDistance2d(a, b, f.a, f.b) < f.halfWidth + width * 0.5 + kSpacing) return false;
    }
    return true;
}

Course::Mark Course::mark() const {
    // Values must follow the field order of Mark. Sizes are enough for the vectors because they
    // only grow at the end.
    return {pose, pathPos, pieces_.size(), line_.size(), cover_.size(), checkpoints_.size(), hazardSlots_.size(),
            objects_, min_, max_, lowest_, highest_, longestGap, narrowestRoad, undersideLength, jumps_.size(),
            straights_.size()};
}

void Course::rollback(const Mark& m) {
    pose = m.pose;
    pathPos = m.pathPos;
    // Drops whole pieces only: an object added to a piece that existed at the mark would stay, so
    // call beginPiece after mark and before adding anything.
    pieces_.resize(m.pieces);
    line_.resize(m.line);
    cover_.resize(m.cover);
    checkpoints_.resize(m.checkpoints);
    hazardSlots_.resize(m.hazards);
    objects_ = m.objects;
    min_ = m.min;
    max_ = m.max;
    lowest_ = m.lowest;
    highest_ = m.highest;
    longestGap = m.longestGap;
    narrowestRoad = m.narrowestRoad;
    undersideLength = m.undersideLength;
    jumps_.resize(m.jumps);
    straights_.resize(m.straights);
}

}  // namespace levelgen
