#include "game/autopilot/AutopilotLine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ContentReader.h"

namespace stunts {

namespace {
float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(b.x - a.x, b.z - a.z)); }

// Along a traced road: careful on the straight, slower where it bends.
constexpr float kTracedSpeed = 20.0f;
constexpr float kTracedCornerSpeed = 9.0f;
}  // namespace

void AutopilotLine::add(const glm::vec3& pos, float speed) {
    float along = points_.empty() ? 0.0f : points_.back().along + flatDistance(points_.back().pos, pos);
    points_.push_back({pos, speed, along});
}

AutopilotLine AutopilotLine::fromSettings(const nlohmann::json& settings, const std::string& file) {
    AutopilotLine line;
    auto it = settings.find("drivingLine");
    if (it == settings.end()) return line;
    std::vector<glm::vec4> entries;  // [x, y, z, speed]
    sky::readContent(entries, *it, file, "drivingLine");
    for (size_t i = 0; i < entries.size(); ++i) {
        glm::vec3 pos(entries[i]);
        float speed = entries[i].w;
        if (!std::isfinite(speed) || speed < 0)
            sky::failContent(file, "drivingLine[" + std::to_string(i) + "]", "the speed (the fourth number) must be 0 or more");
        // Points that repeat a place add nothing and would make a zero-length segment.
        if (!line.points_.empty() && flatDistance(line.points_.back().pos, pos) < 1e-3f) {
            line.points_.back().speed = std::min(line.points_.back().speed, speed);
            continue;
        }
        line.add(pos, speed);
    }
    line.planned_ = true;
    return line;
}

AutopilotLine AutopilotLine::traceRoad(const glm::vec3& start, const glm::vec3& heading,
                                       const std::vector<glm::vec3>& waypoints, const GroundProbe& ground) {
    constexpr float kStep = 4;          // metres between traced points
    constexpr float kScan = 14;         // how far either side the edges are looked for
    constexpr float kScanStep = 0.5f;
    constexpr float kReached = 10;      // a waypoint this close counts as passed
    constexpr int kMaxPoints = 3000;
    AutopilotLine line;
    glm::vec3 pos = start;
    glm::vec3 dir(heading.x, 0, heading.z);
    dir = glm::length(dir) > 1e-4f ? glm::normalize(dir) : glm::vec3(0, 0, 1);
    line.add(pos, 0);
    size_t next = 0;
    for (int i = 0; i < kMaxPoints && next < waypoints.size(); ++i) {
        while (next < waypoints.size() && flatDistance(pos, waypoints[next]) < kReached) ++next;
        if (next == waypoints.size()) break;
        glm::vec3 toNext = waypoints[next] - pos;
        toNext.y = 0;
        toNext = glm::normalize(toNext);
        glm::vec3 ahead = pos + dir * kStep;
        glm::vec3 side(dir.z, 0, -dir.x);
        // The run of road across the probe line that is nearest the middle.
        int n = (int)(kScan / kScanStep);
        std::vector<char> hit(2 * n + 1, 0);
        std::vector<float> height(2 * n + 1, 0);
        int nearest = -1;
        for (int k = -n; k <= n; ++k) {
            float h = 0;
            if (ground(ahead + side * (k * kScanStep), h) && std::abs(h - pos.y) < 4) {
                hit[k + n] = 1, height[k + n] = h;
                if (nearest < 0 || std::abs(k) < std::abs(nearest - n)) nearest = k + n;
            }
        }
        if (nearest < 0) {
            // A gap: carry on, turning a little toward the next waypoint.
            dir = glm::normalize(dir * 0.9f + toNext * 0.1f);
            pos = ahead;
        } else {
            int lo = nearest, hi = nearest;
            while (lo > 0 && hit[lo - 1]) --lo;
            while (hi < 2 * n && hit[hi + 1]) ++hi;
            int mid = (lo + hi) / 2;
            glm::vec3 p = ahead + side * ((mid - n) * kScanStep);
            p.y = height[mid];
            glm::vec3 d = p - pos;
            d.y = 0;
            if (glm::length(d) > 1e-3f) dir = glm::normalize(d);
            pos = p;
        }
        line.add(pos, 0);
    }
    // The waypoints not yet reached, and at least the last one: the line ends there.
    for (size_t i = std::min(next, waypoints.size() - 1); i < waypoints.size(); ++i)
        if (flatDistance(line.points_.back().pos, waypoints[i]) > 1e-3f) line.add(waypoints[i], 0);
    line.speedsFromBends(kTracedSpeed, kTracedCornerSpeed);
    return line;
}

AutopilotLine AutopilotLine::through(const std::vector<glm::vec3>& points, float cruise, float endSpeed) {
    constexpr float kStep = 4.0f;  // metres between points, so a bend spreads over a few of them
    AutopilotLine line;
    for (const glm::vec3& p : points) {
        if (line.points_.empty()) {
            line.add(p, 0);
            continue;
        }
        glm::vec3 from = line.points_.back().pos;
        float d = flatDistance(from, p);
        if (d < 1e-3f) continue;
        int pieces = std::max(1, (int)std::ceil(d / kStep));
        for (int i = 1; i <= pieces; ++i) line.add(from + (p - from) * ((float)i / pieces), 0);
    }
    line.speedsFromBends(cruise, std::min(cruise, kTracedCornerSpeed));
    if (!line.points_.empty()) line.points_.back().speed = endSpeed;
    return line;
}

void AutopilotLine::speedsFromBends(float top, float corner) {
    // How much the heading turns over a few points gives the radius to take it at.
    constexpr float kLateral = 6.0f;  // m/s^2
    const size_t n = points_.size();
    for (size_t i = 0; i < n; ++i) {
        size_t a = i >= 2 ? i - 2 : 0, b = std::min(n - 1, i + 2);
        float speed = top;
        if (a + 1 <= i && i + 1 <= b) {
            glm::vec3 in = points_[i].pos - points_[a].pos, out = points_[b].pos - points_[i].pos;
            in.y = out.y = 0;
            float len = glm::length(in) + glm::length(out);
            if (glm::length(in) > 1e-3f && glm::length(out) > 1e-3f && len > 1e-3f) {
                float turn = std::acos(std::clamp(glm::dot(glm::normalize(in), glm::normalize(out)), -1.0f, 1.0f));
                if (turn > 1e-3f) speed = std::min(speed, std::sqrt(kLateral * len / turn));
            }
        }
        points_[i].speed = std::max(corner, speed);
    }
    if (n) points_.back().speed = corner;
}

float AutopilotLine::project(const glm::vec3& p, size_t& hint) const {
    if (points_.size() < 2) return 0;
    constexpr float kSameLevel = 4.0f;  // metres off the line's height that still count as on it
    auto search = [&](size_t from, size_t to, float& best, size_t& seg) {
        float along = points_[from].along;
        glm::vec2 q(p.x, p.z);
        for (size_t i = from; i < to; ++i) {
            glm::vec2 a(points_[i].pos.x, points_[i].pos.z), b(points_[i + 1].pos.x, points_[i + 1].pos.z);
            glm::vec2 ab = b - a;
            float l2 = glm::dot(ab, ab);
            float t = l2 > 0 ? std::clamp(glm::dot(q - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
            float d = glm::length(q - (a + t * ab));
            // Parts of a course stacked over one another (a road driven on its underside
            // above an earlier one, a loop) are told apart by height, which counts thrice.
            float dy = std::abs(p.y - (points_[i].pos.y + t * (points_[i + 1].pos.y - points_[i].pos.y)));
            if (dy > kSameLevel) d = std::sqrt(d * d + 9 * (dy - kSameLevel) * (dy - kSameLevel));
            if (d < best) {
                best = d;
                seg = i;
                along = points_[i].along + t * (points_[i + 1].along - points_[i].along);
            }
        }
        return along;
    };
    // First a window round the last segment: a car cannot skip far between two physics
    // steps, and a course may pass near itself further on. A car put somewhere else (a
    // revive at a checkpoint) is looked for along the whole line.
    constexpr float kLost = 15.0f;
    float best = 1e30f;
    size_t seg = hint;
    size_t from = std::min(hint > 3 ? hint - 3 : 0, points_.size() - 2);
    size_t to = std::min(points_.size() - 1, hint + 40);
    float along = search(from, to, best, seg);
    // Nearest at the window's far end: the car may be further on still.
    while (seg + 1 == to && to < points_.size() - 1) {
        size_t more = std::min(points_.size() - 1, to + 40);
        float further = best;
        size_t s2 = seg;
        float a2 = search(to, more, further, s2);
        if (further >= best) break;
        best = further, seg = s2, along = a2, to = more;
    }
    if (best > kLost) {
        best = 1e30f;
        along = search(0, points_.size() - 1, best, seg);
    }
    hint = seg;
    return along;
}

size_t AutopilotLine::segmentAt(float along) const {
    auto it = std::upper_bound(points_.begin(), points_.end(), along, [](float v, const Point& p) { return v < p.along; });
    size_t i = (size_t)std::max<std::ptrdiff_t>(0, (it - points_.begin()) - 1);
    return std::min(i, points_.size() - 2);
}

glm::vec3 AutopilotLine::positionAt(float along) const {
    if (points_.empty()) return glm::vec3(0.0f);
    if (points_.size() == 1) return points_[0].pos;
    if (along >= length()) {
        // Beyond the end: carry on in the last segment's direction.
        const Point &a = points_[points_.size() - 2], &b = points_.back();
        glm::vec3 d = b.pos - a.pos;
        float l = std::max(1e-3f, b.along - a.along);
        return b.pos + d * ((along - b.along) / l);
    }
    size_t i = segmentAt(std::max(0.0f, along));
    const Point &a = points_[i], &b = points_[i + 1];
    float t = std::clamp((along - a.along) / std::max(1e-3f, b.along - a.along), 0.0f, 1.0f);
    return a.pos + (b.pos - a.pos) * t;
}

float AutopilotLine::speedAt(float along) const {
    if (points_.empty()) return 0;
    if (along >= length()) return points_.back().speed;
    size_t i = segmentAt(std::max(0.0f, along));
    const Point &a = points_[i], &b = points_[i + 1];
    float t = std::clamp((along - a.along) / std::max(1e-3f, b.along - a.along), 0.0f, 1.0f);
    return a.speed + (b.speed - a.speed) * t;
}

float AutopilotLine::brakingSpeed(float along, float ahead, float braking) const {
    float v = speedAt(along);
    if (points_.size() < 2) return v;
    for (size_t i = segmentAt(std::max(0.0f, along)) + 1; i < points_.size(); ++i) {
        float d = points_[i].along - along;
        if (d > ahead) break;
        if (d <= 0) continue;
        v = std::min(v, std::sqrt(points_[i].speed * points_[i].speed + 2 * braking * d));
    }
    return v;
}

}  // namespace stunts
