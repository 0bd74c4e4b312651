/*
 * Builds the visible part of a partly filled unit square as a polygon whose first point serves as
 * the fan centre. Straight fills are boxes; radial fills sweep an angle around a corner, an edge
 * midpoint or the middle, adding the square's corners they pass.
 */
#include "engine/ui/FillGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sky {
namespace {
constexpr float kPi = 3.14159265358979f;

std::vector<glm::vec2> box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Where a ray from c (inside or on the unit square) leaves the square.
glm::vec2 exitPoint(const glm::vec2& c, float angle) {
    glm::vec2 d(std::cos(angle), std::sin(angle));
    // The nearest edge along the ray wins; near-zero components are skipped to avoid dividing by
    // them.
    float t = std::numeric_limits<float>::max();
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return glm::clamp(c + d * t, glm::vec2(0), glm::vec2(1));
}

std::vector<glm::vec2> sweep(const glm::vec2& c, float start, float span, bool clockwise) {
    const float dir = clockwise ? -1.0f : 1.0f;
    std::vector<std::pair<float, glm::vec2>> points{{0.0f, exitPoint(c, start)}};
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& k : corners) {
        glm::vec2 v = k - c;
        // A corner that is itself the centre has no direction.
        if (glm::length(v) < 1e-6f) continue;
        float rel = (std::atan2(v.y, v.x) - start) * dir;
        // Measures the corner's angle from the start in the sweep's direction, wrapped to 0 up to
        // 2 pi, so sorting by it gives outline order.
        rel = std::fmod(rel, 2 * kPi);
        if (rel < 0) rel += 2 * kPi;
        // Corners at either end are left out because the exit points already cover them.
        if (rel > 1e-5f && rel < span - 1e-5f) points.push_back({rel, k});
    }
    points.push_back({span, exitPoint(c, start + dir * span)});
    std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<glm::vec2> out{c};
    for (auto& p : points) out.push_back(p.second);
    return out;
}
}  // namespace

std::vector<glm::vec2> FillGeometry::polygon(FillMethod method, int origin, float amount, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    // An empty fill has no points, so callers must accept an empty polygon.
    if (amount <= 0.0f) return {};
    switch (method) {
        case FillMethod::Horizontal:
            return origin == 1 ? box(1 - amount, 0, 1, 1) : box(0, 0, amount, 1);
        case FillMethod::Vertical:
            return origin == 1 ? box(0, 1 - amount, 1, 1) : box(0, 0, 1, amount);
        case FillMethod::Radial90: {
            static const glm::vec2 c[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            glm::vec2 centre = c[std::clamp(origin, 0, 3)];
            glm::vec2 inward = glm::vec2(0.5f) - centre;
            float mid = std::atan2(inward.y, inward.x);
            if (amount >= 1.0f) return box(0, 0, 1, 1);
            // Starts at one side of the quarter. Origin 0, clockwise, amount 0.5: mid is pi/4, the
            // start pi/2 and the span pi/4, giving (0,0), (0,1), (1,1), half the square.
            return sweep(centre, mid + (clockwise ? 1 : -1) * kPi / 4, amount * kPi / 2, clockwise);
        }
        case FillMethod::Radial180: {
            static const glm::vec2 c[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            glm::vec2 centre = c[std::clamp(origin, 0, 3)];
            glm::vec2 inward = glm::vec2(0.5f) - centre;
            float mid = std::atan2(inward.y, inward.x);
            if (amount >= 1.0f) return box(0, 0, 1, 1);
            // Amount is a share of the angle, not of the area: origin 0, clockwise, 0.25 gives the
            // triangle (0.5,0), (0,0), (0,0.5), an eighth of the square.
            return sweep(centre, mid + (clockwise ? 1 : -1) * kPi / 2, amount * kPi, clockwise);
        }
        case FillMethod::Radial360: {
            static const float start[4] = {-kPi / 2, 0, kPi / 2, kPi};
            // A full turn would start and end at the same point, so the plain box is returned
            // instead.
            if (amount >= 1.0f) return box(0, 0, 1, 1);
            return sweep({0.5f, 0.5f}, start[std::clamp(origin, 0, 3)], amount * 2 * kPi, clockwise);
        }
    }
    return {};
}

float FillGeometry::area(const std::vector<glm::vec2>& fan) {
    float a = 0;
    for (size_t i = 2; i < fan.size(); ++i) {
        glm::vec2 u = fan[i - 1] - fan[0], v = fan[i] - fan[0];
        // The absolute value makes the result independent of winding; fewer than three points give
        // 0.
        a += 0.5f * std::fabs(u.x * v.y - u.y * v.x);
    }
    return a;
}

}  // namespace sky
