#include "CourseBuilder.h"

#include <algorithm>
#include <cmath>

#include "JumpDesign.h"
#include "SpeedModel.h"

namespace levelgen {
namespace {
constexpr double kPi = 3.14159265358979323846;
double rad(double d) { return d * kPi / 180.0; }
constexpr double kMaxHeading = 75;     // degrees either side of the start's direction
constexpr double kPillarSpacing = 28;  // metres
constexpr dvec3 kUp{0, 1, 0};
}  // namespace

LevelStyle LevelStyle::of(Mode mode, int difficulty) {
    LevelStyle s;
    s.mode = mode;
    s.hardness = std::clamp((difficulty - 1) / 9.0, 0.0, 1.0);
    switch (mode) {
        case Mode::Classic: s.width = s.lerp(12, 8.5), s.topSpeed = s.lerp(32, 37); break;
        case Mode::Ramp: s.width = s.lerp(14, 10), s.topSpeed = s.lerp(34, 40); break;
        case Mode::Survival: s.width = s.lerp(8, 5.2), s.topSpeed = s.lerp(28, 32); break;
        // Gravity courses keep low until they loop up under a road high above (see flipUp).
        case Mode::Gravity: s.width = s.lerp(12, 9), s.topSpeed = s.lerp(32, 37), s.maxHeight = 12; break;
    }
    return s;
}

CourseBuilder::CourseBuilder(Course& course, Rng& rng, const LevelStyle& style)
    : c_(course), rng_(rng), style_(style) {}

Road CourseBuilder::road() const {
    Road r;
    r.width = style_.width;
    r.material = c_.palette().road;
    return r;
}

double CourseBuilder::turn(double wanted) {
    double yaw = c_.pose.yaw - baseYaw_;
    if (std::abs(yaw + wanted) <= kMaxHeading) return wanted;
    if (std::abs(yaw - wanted) <= kMaxHeading) return -wanted;
    // Both ways lead too far round: turn back toward the middle.
    return yaw > 0 ? -std::abs(wanted) : std::abs(wanted);
}

bool CourseBuilder::segment(const dvec3& a, const dvec3& b, const Road& r, double roll, double cap, double extend) {
    if (!underside_ && (std::min(a.y, b.y) < -1e-6 || std::max(a.y, b.y) > style_.maxHeight)) return false;
    // The layer under the road stays over the one below it; it cannot cross itself while
    // its heading stays within the turn limits.
    if (!underside_ && !stacked_ && !c_.isClear(a, b, r.width)) return false;
    // Under the road the slab is turned over: its underside is the surface.
    const double slabRoll = underside_ ? 180.0 - roll : roll;
    const std::string& material = underside_ && r.material == c_.palette().road && !c_.palette().underside.empty()
                                      ? c_.palette().underside
                                      : r.material;
    c_.slab("Road", a, b, r.width, slabRoll, material, extend);
    if (r.kerbs) c_.kerbs(a, b, r.width, slabRoll, extend);
    c_.cover(a, b, r.width);
    c_.narrowestRoad = std::min(c_.narrowestRoad, r.width);
    double len = glm::length(b - a);
    int n = std::max(1, (int)std::ceil(len / 5.0));
    for (int i = 1; i <= n; ++i) c_.point(a + (b - a) * (double(i) / n), cap);
    if (underside_) c_.undersideLength += len;
    if (r.pillars && !underside_ && !stacked_) {
        sincePillar_ += len;
        if (sincePillar_ >= kPillarSpacing) {
            c_.pillar((a + b) * 0.5, c_.pose.yaw);
            sincePillar_ = 0;
        }
    }
    c_.pathPos += len;
    c_.pose.pos = b;
    return true;
}

bool CourseBuilder::straight(double length, double cap, const Road& r, double grade) {
    dvec3 a = c_.pose.pos;
    dvec3 b = a + headingDir(c_.pose.yaw) * (length * std::cos(rad(grade))) + kUp * (length * std::sin(rad(grade)));
    return segment(a, b, r, 0, cap);
}

bool CourseBuilder::arc(double angle, double radius, double bank, const Road& r) {
    int n = std::max(2, (int)std::ceil(std::abs(angle) / 10.0));
    double step = angle / n;
    double chord = 2 * radius * std::sin(rad(std::abs(step)) / 2);
    double extend = r.width / 2 * std::tan(rad(std::abs(step)) / 2) + 0.05;
    double cap = std::min(style_.topSpeed, SpeedModel::cornerSpeed(radius, bank * 0.5));
    double side = angle > 0 ? -1 : 1;  // a right turn raises the left edge
    for (int k = 0; k < n; ++k) {
        double share = bank > 0 ? std::min({1.0, (k + 1) / 3.0, (n - k) / 3.0}) : 0.0;
        double yawMid = c_.pose.yaw + step / 2;
        dvec3 a = c_.pose.pos;
        dvec3 b = a + headingDir(yawMid) * chord;
        if (!segment(a, b, r, side * bank * share, cap, extend)) return false;
        c_.pose.yaw += step;
    }
    return true;
}

bool CourseBuilder::rise(double height, const Road& r, double cap) {
    // Pitch changes 2.5 degrees every 5 m, so crests stay drivable at speed.
    constexpr double kStep = 5, kPitchStep = 2.5;
    double maxPitch = style_.lerp(7.5, 12.5);
    double sign = height >= 0 ? 1 : -1;
    double want = std::abs(height);
    std::vector<double> ramp;
    double transitionRise = 0;
    for (double p = kPitchStep; p <= maxPitch + 1e-9; p += kPitchStep) {
        double both = 2 * kStep * std::sin(rad(p));
        if (transitionRise + both > want) break;
        ramp.push_back(p);
        transitionRise += both;
    }
    if (ramp.empty()) return straight(std::max(10.0, want * 10), cap, r);
    double top = ramp.back();
    double hold = (want - transitionRise) / std::sin(rad(top));
    std::vector<std::pair<double, double>> steps;  // pitch, length
    for (double p : ramp) steps.push_back({p, kStep});
    if (hold > 0.5) steps.push_back({top, hold});
    for (size_t i = ramp.size(); i-- > 0;) steps.push_back({ramp[i], kStep});
    // Over a crest (the top of a climb, the start of a descent) a fast car goes light and
    // lands off its line: those steps are taken slower; the level road after it settles
    // the car before whatever comes next.
    const double crestCap = std::min(cap, 24.0);
    const size_t half = ramp.size() + (hold > 0.5 ? 1 : 0);  // the steps before the top transition
    for (size_t i = 0; i < steps.size(); ++i) {
        bool crest = height >= 0 ? i >= half : i < ramp.size();
        if (!straight(steps[i].second, crest ? crestCap : cap, r, sign * steps[i].first)) return false;
    }
    return straight(15, crestCap, r);
}

bool CourseBuilder::runUpTo(double speed, double settle, const Road& r) {
    double need = SpeedModel::runUp(c_.reachable(), speed);
    double free = std::max(10.0, need + 5);
    if (!straight(free, style_.topSpeed, r)) return false;
    // The last stretch is driven at the jump's speed.
    if (!straight(settle, speed, r)) return false;
    return c_.reachable() >= speed - 0.25;
}

void CourseBuilder::start() {
    // The start platform (a template at the origin) is 20 m by 24 m; the road leaves it at z = 12.
    c_.point({0, 0, -6}, 12);
    c_.point({0, 0, 12}, style_.topSpeed);
    c_.cover({0, 0, -12}, {0, 0, 12}, 20);
    c_.pose = Pose{{0, 0, 12}, 0};
    c_.pathPos = 24;
    c_.beginPiece("Straight");
    straight(40, style_.topSpeed, road());
}

bool CourseBuilder::build(PieceKind kind) {
    Course::Mark m = c_.mark();
    double pillar = sincePillar_;
    bool ok = false;
    switch (kind) {
        case PieceKind::Straight: ok = straightPiece(); break;
        case PieceKind::Curve: ok = curvePiece(false); break;
        case PieceKind::Banked: ok = curvePiece(true); break;
        case PieceKind::Chicane: ok = chicanePiece(); break;
        case PieceKind::Slope: ok = slopePiece(); break;
        case PieceKind::Kicker:
        case PieceKind::Ramp:
        case PieceKind::Gap: ok = jumpPiece(kind); break;
        case PieceKind::Bumps: ok = bumpsPiece(); break;
        case PieceKind::Bridge: ok = bridgePiece(); break;
        case PieceKind::HalfPipe: ok = halfPipePiece(); break;
    }
    if (!ok) {
        c_.rollback(m);
        sincePillar_ = pillar;
    }
    return ok;
}

bool CourseBuilder::straightPiece() {
    c_.beginPiece("Straight");
    double len = rng_.range(style_.lerp(40, 30), style_.lerp(80, 60));
    dvec3 start = c_.pose.pos;
    double yaw = c_.pose.yaw;
    if (!straight(len, style_.topSpeed, road())) return false;
    c_.openStraight({start, yaw, len, style_.width});
    // Survival straights keep a place for the hazards that come to them.
    if (style_.mode == Mode::Survival) c_.hazardSlot({start + headingDir(yaw) * (len / 2), yaw});
    return true;
}

bool CourseBuilder::curvePiece(bool banked) {
    c_.beginPiece(banked ? "Banked Turn" : "Curve");
    double angle = rng_.range(35, banked ? 110 : 90);
    double radius = banked ? rng_.range(style_.lerp(60, 40), style_.lerp(90, 60))
                           : rng_.range(style_.lerp(65, 32), style_.lerp(110, 60));
    if (style_.mode == Mode::Survival) radius *= 0.75;
    double bank = banked ? style_.lerp(12, 22) : 0;
    return arc(turn(angle * rng_.sign()), radius, bank, road());
}

bool CourseBuilder::chicanePiece() {
    c_.beginPiece("Chicane");
    double angle = rng_.range(25, 45);
    double radius = rng_.range(style_.lerp(55, 28), style_.lerp(80, 45));
    if (style_.mode == Mode::Survival) radius *= 0.8;
    double first = turn(angle * rng_.sign());
    Road r = road();
    if (!arc(first, radius, 0, r)) return false;
    if (!straight(rng_.range(4, 12), style_.topSpeed, r)) return false;
    return arc(-first, radius, 0, r);
}

bool CourseBuilder::slopePiece() {
    double h = c_.pose.pos.y;
    double height = rng_.range(style_.lerp(4, 7), style_.lerp(8, 14));
    // Climb when low, drop when high, else either.
    bool up = h < 3 ? true : (h + height > style_.maxHeight - 4 ? false : rng_.chance(0.55));
    if (!up) height = std::min(height, h);
    if (height < 2) return false;
    c_.beginPiece(up ? "Climb" : "Descent");
    return rise(up ? height : -height, road(), style_.topSpeed);
}

bool CourseBuilder::jumpPiece(PieceKind kind) {
    Road r = road();
    const bool rampMode = style_.mode == Mode::Ramp;
    double angle = 0, speed = 0, lipHeight = 0, gapShare = 0;
    std::string label;
    switch (kind) {
        case PieceKind::Kicker:
            label = "Kicker";
            // Short and steep throws the nose about: kickers stay moderate.
            angle = rng_.range(style_.lerp(11, 13), style_.lerp(13, 15));
            speed = rng_.range(style_.lerp(17, 20), style_.lerp(20, 23));
            lipHeight = rng_.range(1.3, 1.9);
            gapShare = style_.lerp(0.55, 0.7);
            break;
        case PieceKind::Ramp:
            label = "Ramp Jump";
            angle = rampMode ? rng_.range(style_.lerp(10, 12), style_.lerp(12, 15)) : rng_.range(style_.lerp(8, 10), style_.lerp(10, 13));
            speed = rampMode ? rng_.range(style_.lerp(25, 34), style_.lerp(28, 38)) : rng_.range(style_.lerp(22, 27), style_.lerp(25, 31));
            lipHeight = rampMode ? rng_.range(style_.lerp(3, 6), style_.lerp(4, 8)) : rng_.range(2.5, style_.lerp(3.5, 5));
            gapShare = rampMode ? style_.lerp(0.7, 0.88) : style_.lerp(0.6, 0.8);
            break;
        default:
            label = "Gap";
            angle = 0;
            speed = rng_.range(style_.lerp(20, 24), style_.lerp(23, 28));
            lipHeight = 0;
            break;
    }
    c_.beginPiece(label);
    // A drop needs height under it: climb first when the road is low.
    if (kind == PieceKind::Gap && c_.pose.pos.y < 6 && !rise(rng_.range(7, 10), r, style_.topSpeed)) return false;

    double gap = kind == PieceKind::Gap ? rng_.range(style_.lerp(9, 14), style_.lerp(13, 20))
                                        : std::max(6.0, gapShare * JumpDesign::rangeAtLipHeight(angle, speed));
    // Run-up: reach the jump's speed, then hold it for the last stretch.
    Road approach = r;
    const dvec3 runStart = c_.pose.pos;
    if (!runUpTo(speed, 40, approach)) return false;
    const double runUp = glm::length(c_.pose.pos - runStart);
    const dvec3 rampStart = c_.pose.pos;

    const double yaw = c_.pose.yaw;
    const dvec3 dir = headingDir(yaw);
    const dvec3 right = rightDir(yaw);
    Road rampRoad = r;
    rampRoad.material = c_.palette().ramp;
    rampRoad.kerbs = false;
    rampRoad.pillars = false;
    // A warning board beside the run-up.
    c_.box("Jump Sign", c_.pose.pos - dir * 12.0 + right * (r.width / 2 + 1.2) + kUp * 1.6, {0, yaw, 0}, {0.2, 1.6, 2.6},
           c_.palette().sign, false);
    if (lipHeight > 0) {
        // A short softer slab first, so the wheels are not kicked up all at once.
        double soft = angle / 2;
        double softLen = std::min(3.0, lipHeight / std::sin(rad(angle)) * 0.3);
        dvec3 a = c_.pose.pos;
        dvec3 b = a + dir * (softLen * std::cos(rad(soft))) + kUp * (softLen * std::sin(rad(soft)));
        if (!segment(a, b, rampRoad, 0, speed)) return false;
        double rest = lipHeight - (b.y - a.y);
        double mainLen = rest / std::sin(rad(angle));
        dvec3 lip = b + dir * (mainLen * std::cos(rad(angle))) + kUp * rest;
        if (!segment(b, lip, rampRoad, 0, speed)) return false;
        c_.pillar(lip - dir * 1.5, yaw, 2.0);
    }
    const dvec3 lip = c_.pose.pos;

    JumpDesign j;
    j.angle = angle;
    j.speed = speed;
    j.gap = gap;
    j.maxDrop = lip.y;  // the course never goes below the start's height
    if (!j.solve()) return false;
    c_.longestGap = std::max(c_.longestGap, j.gap);

    // The flight: the gap is kept free of other parts of the course.
    dvec3 top = lip + dir * j.gap + kUp * j.topHeight;
    if (!c_.isClear(lip, top, r.width)) return false;
    c_.cover(lip, top, r.width);
    for (double x = 4; x < j.touchDown; x += 4) c_.point(lip + dir * x + kUp * j.height(x, speed), speed, true);
    dvec3 land = lip + dir * j.touchDown + kUp * j.height(j.touchDown, speed);
    c_.point(land, speed, true);

    // The landing slope, then a deck long enough to brake on.
    dvec3 foot = lip + dir * j.slopeEnd - kUp * j.deckDrop;
    if (foot.y < -1e-6 || !c_.isClear(top, foot, r.width + 2)) return false;
    Road landRoad = rampRoad;
    landRoad.width = r.width + 2;
    c_.slab("Landing", top, foot, landRoad.width, 0, landRoad.material);
    c_.cover(top, foot, landRoad.width);
    c_.pillar(top + dir * 1.5, yaw, 2.0);
    c_.point(foot, speed);
    c_.pathPos += glm::length(foot - lip);
    c_.pose.pos = foot;
    double runout = std::clamp((speed * speed - 20 * 20) / (2 * SpeedModel::kBraking) + 15, 25.0, 70.0);
    Road deck = r;
    deck.width = r.width + 4;
    deck.material = c_.palette().platform;
    if (!segment(foot, foot + dir * runout, deck, 0, speed)) return false;
    c_.jump({rampStart, lip, foot, foot + dir * runout, yaw, r.width, j.gap, runUp, speed});
    return true;
}

bool CourseBuilder::bumpsPiece() {
    // Rollers: each a little hill of four short slabs (up steep, up gentle, down gentle,
    // down steep), with flat road between them. Bigger and closer with difficulty.
    c_.beginPiece("Bumps");
    Road r = road();
    r.material = c_.palette().bump;
    r.kerbs = false;
    int count = (int)std::round(style_.lerp(4, 8));
    double steep = style_.lerp(5, 8), gentle = style_.lerp(2, 3);
    double gapLen = rng_.range(style_.lerp(6, 3), style_.lerp(10, 6));
    double cap = style_.lerp(16, 13);
    constexpr double kSlab = 2.5;
    Road flat = road();
    if (!straight(8, cap, flat)) return false;
    for (int i = 0; i < count; ++i) {
        for (double grade : {steep, gentle, -gentle, -steep})
            if (!straight(kSlab, cap, r, grade)) return false;
        if (!straight(i + 1 < count ? gapLen : 8, cap, flat)) return false;
    }
    return true;
}

bool CourseBuilder::bridgePiece() {
    c_.beginPiece("Narrow Bridge");
    Road r = road();
    double narrow = style_.mode == Mode::Survival ? style_.lerp(4.4, 3.6) : style_.lerp(6.0, 4.2);
    if (narrow >= r.width - 0.5) narrow = r.width - 1.5;
    double len = rng_.range(style_.lerp(40, 70), style_.lerp(60, 110));
    double cap = std::min(style_.topSpeed, 13.0 + 2.2 * narrow);
    Road taper = r;
    taper.width = (r.width + narrow) / 2;
    taper.kerbs = false;
    if (!straight(6, cap, taper)) return false;
    Road bridge = r;
    bridge.width = narrow;
    bridge.material = c_.palette().bridge;
    bridge.kerbs = false;
    bridge.pillars = true;
    const dvec3 a = c_.pose.pos;
    const double yaw = c_.pose.yaw;
    bool bend = style_.hardness > 0.4 && rng_.chance(0.5);
    if (bend) {
        if (!straight(len * 0.3, cap, bridge)) return false;
        if (!arc(turn(rng_.range(15, 30) * rng_.sign()), rng_.range(120, 180), 0, bridge)) return false;
        if (!straight(len * 0.3, cap, bridge)) return false;
    } else if (!straight(len, cap, bridge)) {
        return false;
    }
    // Rail posts along the straight part, for the look of a bridge.
    int posts = bend ? 0 : (int)(len / 12);
    for (int i = 0; i <= posts; ++i) {
        dvec3 p = a + headingDir(yaw) * (len * i / std::max(1, posts));
        for (double s : {-1.0, 1.0})
            c_.box("Rail Post", p + rightDir(yaw) * (s * (narrow / 2 + 0.1)) + kUp * 0.5, {0, yaw, 0}, {0.15, 1.0, 0.15},
                   c_.palette().kerb, false, false);
    }
    return straight(6, cap, taper);
}

bool CourseBuilder::halfPipePiece() {
    c_.beginPiece("Half Pipe");
    Road r = road();
    double floor = std::max(5.0, r.width - style_.lerp(3, 4));
    double wall = style_.lerp(3.5, 5);
    double tilt = style_.lerp(35, 50);
    double len = rng_.range(style_.lerp(50, 70), style_.lerp(70, 110));
    const dvec3 a = c_.pose.pos;
    const double yaw = c_.pose.yaw;
    Road base = r;
    base.width = floor;
    base.kerbs = false;
    if (!straight(len, std::min(style_.topSpeed, 30.0), base)) return false;
    dvec3 b = c_.pose.pos;
    dvec3 side = rightDir(yaw);
    double across = floor / 2 + wall / 2 * std::cos(rad(tilt));
    double up = wall / 2 * std::sin(rad(tilt));
    for (double s : {-1.0, 1.0}) {
        dvec3 off = side * (s * across) + kUp * up;
        c_.slab("Pipe Wall", a + off, b + off, wall, s * tilt, c_.palette().wall);
    }
    c_.cover(a, b, floor + 2 * wall);
    return true;
}

bool CourseBuilder::checkpointStraight(bool hazardSlot) {
    Course::Mark m = c_.mark();
    double pillar = sincePillar_;
    c_.beginPiece("Checkpoint");
    constexpr double kLen = 36;
    dvec3 a = c_.pose.pos;
    double yaw = c_.pose.yaw;
    if (!straight(kLen, style_.topSpeed, road())) {
        c_.rollback(m);
        sincePillar_ = pillar;
        return false;
    }
    c_.checkpoint({a + headingDir(yaw) * (kLen / 2), yaw, underside_});
    if (hazardSlot) c_.hazardSlot({a + headingDir(yaw) * (kLen * 0.85), yaw});
    return true;
}

void CourseBuilder::gravityZone(const dvec3& wall, double yaw, double width) {
    // A thin trigger across the loop where it stands upright, reaching a few metres in
    // from the wall, so the car passes through it whatever its line; a faint glow marks it.
    dvec3 at = wall - headingDir(yaw) * 2.5;  // the loop's centre is back along the heading
    dvec3 size{width, 1.0, 5.0};
    c_.add({{"name", "Gravity Zone"},
            {"position", Json::array({at.x, at.y, at.z})},
            {"rotation", Json::array({0.0, yaw, 0.0})},
            {"components", Json::array({{{"type", "BoxCollider"},
                                          {"fields", {{"isTrigger", true}, {"size", Json::array({size.x, size.y, size.z})}}}},
                                         {{"type", "GravityToggle"}}})},
            {"children", Json::array({{{"name", "Glow"},
                                       {"scale", Json::array({width, 0.05, 4.6})},
                                       {"components", Json::array({{{"type", "MeshRenderer"},
                                                                    {"fields", {{"mesh", "Box"},
                                                                                {"sharedMaterial", "Level/Materials/Gate Glow"},
                                                                                {"castShadows", false}}}}})}}})}});
}

void CourseBuilder::halfLoop(double radius, double sign, double speed, const Road& r) {
    constexpr int kSteps = 36;  // 5 degrees a slab
    const double yaw = c_.pose.yaw;
    const dvec3 dir = headingDir(yaw);
    const dvec3 start = c_.pose.pos;
    // Up and over (sign +1): the centre is above the start; down and under: below it.
    const dvec3 centre = start + kUp * (sign * radius);
    auto at = [&](double th) { return centre + dir * (radius * std::sin(th)) - kUp * (sign * radius * std::cos(th)); };
    const double thickness = 1.0;
    const double extend = thickness * std::tan(rad(180.0 / kSteps) / 2) + 0.05;
    for (int k = 0; k < kSteps; ++k) {
        double t0 = rad(180.0 * k / kSteps), t1 = rad(180.0 * (k + 1) / kSteps);
        dvec3 a = at(t0), b = at(t1);
        // The surface faces the centre; the slab's frame is turned over where it would not.
        dvec3 inward = glm::normalize(centre - at((t0 + t1) / 2));
        dvec3 right, up, fwd;
        frameAxes(eulerFor(b - a, 0), right, up, fwd);
        double roll = glm::dot(up, inward) >= 0 ? 0.0 : 180.0;
        c_.slab("Loop", a, b, r.width, roll, r.material, extend, thickness);
        if (r.kerbs) c_.kerbs(a, b, r.width, roll, extend);
        for (int i = 1; i <= 2; ++i) c_.point(a + (b - a) * (i / 2.0), speed);
        c_.pathPos += glm::length(b - a);
        if (k + 1 == kSteps / 2) gravityZone(b, yaw, r.width);
    }
    c_.cover(start, at(kPi / 2), r.width);
    c_.pose.pos = at(kPi);
    c_.pose.yaw = yaw > 0 ? yaw - 180 : yaw + 180;
}

bool CourseBuilder::flipUp(double ceiling) {
    Course::Mark m = c_.mark();
    double pillar = sincePillar_;
    c_.beginPiece("Flip Up");
    Road r = road();
    const double radius = (ceiling - c_.pose.pos.y) / 2;
    // Upright in the loop the car must still be fast enough to hold the wall: 10 m/s there,
    // and a margin for what the tyres and the air take on the way up.
    const double speed = std::min(style_.topSpeed, 1.12 * std::sqrt(100 + 2 * SpeedModel::kGravity * radius));
    if (radius < 8 || !runUpTo(speed, 30, r)) {
        c_.rollback(m);
        sincePillar_ = pillar;
        return false;
    }
    halfLoop(radius, 1, speed, r);
    underside_ = true;
    baseYaw_ = c_.pose.yaw;
    // Out of the loop, the first stretch under the road settles the car.
    straight(30, speed, r);
    return true;
}

bool CourseBuilder::flipDown() {
    c_.beginPiece("Flip Down");
    Road r = road();
    // Tighter as the levels rise, never so tight that a long car's nose meets the curve.
    const double radius = style_.lerp(14.5, 13.5);
    // Climbing the loop's first half against reversed gravity costs speed; the loop
    // presses the car hard into the road, so no faster than it takes to be upright in it
    // at 9 m/s.
    const double speed = std::min(style_.topSpeed, 1.03 * std::sqrt(81 + 2 * SpeedModel::kGravity * radius));
    straight(40, speed, r);
    halfLoop(radius, -1, speed, r);
    underside_ = false;
    stacked_ = true;
    baseYaw_ = 0;
    style_.maxHeight = std::max(style_.maxHeight, c_.pose.pos.y + 1);
    return straight(30, speed, r);
}

void CourseBuilder::finish() {
    c_.beginPiece("Finish Deck");
    const double yaw = c_.pose.yaw;
    const dvec3 dir = headingDir(yaw);
    dvec3 a = c_.pose.pos;
    // The deck: 20 m wide, the gate 12 m in, room to stop behind it and a wall at the end.
    constexpr double kDeck = 60, kGate = 12, kStop = 40;
    dvec3 b = a + dir * kDeck;
    c_.slab("Deck", a, b, 20, 0, c_.palette().platform);
    c_.kerbs(a, b, 20, 0);
    c_.cover(a, b, 20);
    c_.pillar(a + dir * 15.0, yaw, 4);
    c_.pillar(a + dir * 45.0, yaw, 4);
    c_.box("End Wall", b - dir * 0.5 + kUp * 0.5, {0, yaw, 0}, {20, 1, 1}, c_.palette().kerb, true);
    for (double s = 4; s <= kStop; s += 4) {
        double share = s / kStop;
        c_.point(a + dir * s, s <= kGate + 4 ? 20.0 : std::max(0.0, 20 * (1 - share)));
    }
    c_.pose.pos = a + dir * kGate;
    c_.pathPos += kGate;
}

}  // namespace levelgen
