#pragma once
// What the slowest car of the garage can do, with a margin: how fast it gathers speed,
// how hard it may brake, how much cornering it holds. The driving line's speeds and the
// run-ups of the jumps are planned with it, so every car can drive them.
#include <algorithm>
#include <cmath>

namespace levelgen {

struct SpeedModel {
    static constexpr double kGravity = 9.81;
    static constexpr double kBraking = 6.0;      // m/s^2 planned (the cars manage about three times that)
    static constexpr double kCornering = 8.0;    // m/s^2 of sideways grip planned on a flat curve
    static constexpr double kTopSpeed = 42.0;    // m/s

    // Forward acceleration (m/s^2) at a speed, full throttle on the flat.
    static double acceleration(double v) {
        if (v < 25) return 4.2;
        if (v < 35) return 3.2;
        if (v < 42) return 2.2;
        return 0.0;
    }
    static double accelerateOver(double v, double ds) {
        // Small steps, so the table's bands are respected.
        for (double left = ds; left > 1e-9;) {
            double step = std::min(left, 2.0);
            double a = acceleration(v);
            if (a <= 0) break;
            v = std::min(kTopSpeed, std::sqrt(v * v + 2 * a * step));
            left -= step;
        }
        return v;
    }
    // The highest speed from which the car can be down to `v` after `ds` metres.
    static double brakeFrom(double v, double ds) { return std::sqrt(v * v + 2 * kBraking * ds); }
    // Distance needed to go from v0 to v1 at full throttle (a large number when out of reach).
    static double runUp(double v0, double v1) {
        double d = 0, v = v0;
        while (v < v1 - 1e-6) {
            double a = acceleration(v);
            if (a <= 0) return 1e9;
            double next = std::min(v1, std::sqrt(v * v + 2 * a * 2.0));
            d += (next * next - v * v) / (2 * a);
            v = next;
        }
        return d;
    }
    // Speed for a curve of radius r on a road banked by `bank` degrees.
    static double cornerSpeed(double r, double bankDeg) {
        double lateral = kCornering + kGravity * std::tan(bankDeg * 3.14159265358979323846 / 180.0);
        return std::min(kTopSpeed, std::sqrt(lateral * r));
    }
};

}  // namespace levelgen
