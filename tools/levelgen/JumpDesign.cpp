#include "JumpDesign.h"

#include <algorithm>
#include <cmath>

#include "SpeedModel.h"

namespace levelgen {
namespace {
constexpr double kPi = 3.14159265358979323846;
double rad(double d) { return d * kPi / 180.0; }
double deg(double r) { return r * 180.0 / kPi; }

// The cars touch down a little short of a point's flight: wheels hang below the body and
// the nose drops in the air. Planned with a stronger gravity to match.
constexpr double kFlightGravity = SpeedModel::kGravity * 1.06;
constexpr double kSlowMargin = 2.0;  // m/s under the planned speed that still clears the gap
constexpr double kWantedImpact = 8.0;  // degrees
constexpr double kRunOn = 14.0;        // metres of slope past the planned touch-down
}  // namespace

double JumpDesign::height(double x, double v) const {
    double c = std::cos(rad(angle));
    return x * std::tan(rad(angle)) - kFlightGravity * x * x / (2 * v * v * c * c);
}

double JumpDesign::rangeAtLipHeight(double angleDeg, double v) {
    return v * v * std::sin(2 * rad(angleDeg)) / kFlightGravity;
}

bool JumpDesign::solve() {
    if (speed <= 1 || gap <= 0) return false;
    // Room for a car kSlowMargin too slow: how much lower its path is over the gap.
    double slow = std::max(1.0, speed - kSlowMargin);
    double dropWhenSlow = height(gap, speed) - height(gap, slow);
    clearance = 0.45 + dropWhenSlow;
    topHeight = height(gap, speed) - clearance;
    if (topHeight < -maxDrop) return false;  // the flight ends under the course's floor

    // The steeper the slope, the softer the landing and the further it is; take the
    // steepest that leaves the wanted angle between path and slope and ends above the floor.
    auto touchFor = [&](double slopeDeg, double& impactDeg) {
        double m = std::tan(rad(slopeDeg));
        double x = gap;
        while (x < gap + 400 && height(x, speed) > topHeight - m * (x - gap)) x += 0.02;
        double c = std::cos(rad(angle));
        double pathSlope = kFlightGravity * x / (speed * speed * c * c) - std::tan(rad(angle));
        impactDeg = deg(std::atan(pathSlope)) - slopeDeg;
        return x;
    };
    auto tooSteep = [&](double slopeDeg) {
        double imp = 0;
        double x = touchFor(slopeDeg, imp);
        double end = topHeight - std::tan(rad(slopeDeg)) * (x + kRunOn - gap);
        return imp < kWantedImpact || end < -maxDrop;
    };
    double lo = 0, hi = 35;
    if (tooSteep(0)) {
        slope = 0;
    } else {
        for (int i = 0; i < 40; ++i) {
            double mid = (lo + hi) / 2;
            (tooSteep(mid) ? hi : lo) = mid;
        }
        slope = lo;
    }
    touchDown = touchFor(slope, impact);
    slopeEnd = touchDown + kRunOn;
    deckDrop = -(topHeight - std::tan(rad(slope)) * (slopeEnd - gap));
    return touchDown > gap + 1 && impact < 20 && deckDrop <= maxDrop + 1e-9;
}

}  // namespace levelgen
