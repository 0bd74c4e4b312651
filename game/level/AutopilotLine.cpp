/*
 * Keeps a driving line as points that carry a position, a wanted speed and the running distance
 * from the start. The line comes either from the level settings or from a list of gates. A
 * follower projects a position onto it to get a distance, then asks for the place or speed at that
 * distance. Distances are measured on the ground plane, without height, and must rise from point
 * to point because the segment lookup is a binary search.
 */
#include "game/level/AutopilotLine.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {
float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(b.x - a.x, b.z - a.z)); }

// Along a line through the gates: careful on the straight, slower where it bends.
constexpr float kGateLineSpeed = 20.0f;
constexpr float kGateCornerSpeed = 9.0f;
}  // namespace

// The first point sits at 0 and later ones add their flat distance: a step of 3 in x and 4 in z
// adds 5, whatever the change in height.
void AutopilotLine::add(const glm::vec3& pos, float speed) {
    float along = points_.empty() ? 0.0f : points_.back().along + flatDistance(points_.back().pos, pos);
    points_.push_back({pos, speed, along});
}

AutopilotLine AutopilotLine::fromSettings(const nlohmann::json& settings) {
    AutopilotLine line;
    auto it = settings.find("drivingLine");
    // No entry gives an empty line without planned_ set; an empty list still counts as planned.
    if (it == settings.end()) return line;
    if (!it->is_array()) throw std::invalid_argument("drivingLine: expected a list of [x, y, z, speed]");
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& p = (*it)[i];
        if (!p.is_array() || p.size() != 4 || !std::all_of(p.begin(), p.end(), [](const auto& v) { return v.is_number(); }))
            throw std::invalid_argument("drivingLine[" + std::to_string(i) + "]: expected [x, y, z, speed]");
        glm::vec3 pos(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        float speed = p[3].get<float>();
        if (!std::isfinite(speed) || speed < 0)
            throw std::invalid_argument("drivingLine[" + std::to_string(i) + "]: the speed must be 0 or more");
        // Points that repeat a place add nothing and would make a zero-length segment.
        if (!line.points_.empty() && flatDistance(line.points_.back().pos, pos) < 1e-3f) {
            // The slower speed wins, so 12 followed by 5 at the same place keeps 5.
            line.points_.back().speed = std::min(line.points_.back().speed, speed);
            continue;
        }
        line.add(pos, speed);
    }
    line.planned_ = true;
    return line;
}

AutopilotLine AutopilotLine::throughGates(const std::vector<glm::vec3>& pts) {
    AutopilotLine line;
    for (size_t i = 0; i < pts.size(); ++i) {
        float speed = kGateLineSpeed;
        if (i == 0) speed = 0;
        // Comes after the start check, so a single gate gets the finish speed and not 0.
        if (i + 1 == pts.size()) speed = kGateCornerSpeed;  // roll through the finish
        if (i > 0 && i + 1 < pts.size()) {
            glm::vec3 in = pts[i] - pts[i - 1], out = pts[i + 1] - pts[i];
            in.y = out.y = 0;
            // A gate in the same place as a neighbour has no direction to normalize, so it keeps
            // the straight-line speed.
            if (glm::length(in) > 1e-3f && glm::length(out) > 1e-3f) {
                // Rounding can push the dot product just past 1, where acos would return NaN.
                float turn = std::acos(std::clamp(glm::dot(glm::normalize(in), glm::normalize(out)), -1.0f, 1.0f));
                // The slowdown grows with the bend up to 60 degrees: 30 degrees gives a share of
                // 0.5 and a speed of 14.5, and 60 or more gives 9.
                float share = std::clamp(glm::degrees(turn) / 60.0f, 0.0f, 1.0f);
                speed = kGateLineSpeed + (kGateCornerSpeed - kGateLineSpeed) * share;
            }
        }
        if (!line.points_.empty() && flatDistance(line.points_.back().pos, pts[i]) < 1e-3f) continue;
        line.add(pts[i], speed);
    }
    return line;
}

// Returns the distance along the line of the point nearest to p. The hint is the segment found
// last time; the caller keeps it between calls and it must belong to this line. With fewer than
// two points the hint is left alone.
float AutopilotLine::project(const glm::vec3& p, size_t& hint) const {
    if (points_.size() < 2) return 0;
    // A window around the last segment: the course never comes back near itself, and a
    // car cannot skip far ahead between two physics steps.
    size_t from = hint > 3 ? hint - 3 : 0;
    // A hint of 10 on a long line searches segments 7 to 49.
    size_t to = std::min(points_.size() - 1, hint + 40);
    float best = 1e30f, bestAlong = points_[from].along;
    size_t bestSeg = from;
    glm::vec2 q(p.x, p.z);
    for (size_t i = from; i < to; ++i) {
        glm::vec2 a(points_[i].pos.x, points_[i].pos.z), b(points_[i + 1].pos.x, points_[i + 1].pos.z);
        glm::vec2 ab = b - a;
        float l2 = glm::dot(ab, ab);
        // The clamp keeps the nearest point within the segment; a segment without length uses its
        // start.
        float t = l2 > 0 ? std::clamp(glm::dot(q - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
        float d = glm::length(q - (a + t * ab));
        if (d < best) {
            best = d;
            bestSeg = i;
            bestAlong = points_[i].along + t * (points_[i + 1].along - points_[i].along);
        }
    }
    hint = bestSeg;
    return bestAlong;
}

// Finds the first point beyond the distance and steps back one. With points at 0, 10 and 25, a
// distance of 10 gives segment 1, and 30 is also held to segment 1, the last. It needs at least
// two points, as the size minus two would wrap otherwise.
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
        // If the last segment is 10 long, a distance 5 past the end adds half of that segment
        // again.
        return b.pos + d * ((along - b.along) / l);
    }
    size_t i = segmentAt(std::max(0.0f, along));
    const Point &a = points_[i], &b = points_[i + 1];
    float t = std::clamp((along - a.along) / std::max(1e-3f, b.along - a.along), 0.0f, 1.0f);
    return a.pos + (b.pos - a.pos) * t;
}

float AutopilotLine::speedAt(float along) const {
    if (points_.empty()) return 0;
    // Past the end the last speed holds; unlike the position, it is not extrapolated.
    if (along >= length()) return points_.back().speed;
    size_t i = segmentAt(std::max(0.0f, along));
    const Point &a = points_[i], &b = points_[i + 1];
    float t = std::clamp((along - a.along) / std::max(1e-3f, b.along - a.along), 0.0f, 1.0f);
    return a.speed + (b.speed - a.speed) * t;
}

// Gives the highest speed at which steady braking can still meet the speed of each point within
// the look-ahead distance, from v² = u² + 2ad. A point with speed 0 that is 10 away, with braking
// 5, allows sqrt(100) = 10.
float AutopilotLine::brakingSpeed(float along, float ahead, float braking) const {
    float v = speedAt(along);
    if (points_.size() < 2) return v;
    for (size_t i = segmentAt(std::max(0.0f, along)) + 1; i < points_.size(); ++i) {
        float d = points_[i].along - along;
        // Points are in order of distance, so the first one out of reach ends the search.
        if (d > ahead) break;
        if (d <= 0) continue;
        v = std::min(v, std::sqrt(points_[i].speed * points_[i].speed + 2 * braking * d));
    }
    return v;
}
