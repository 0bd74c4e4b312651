#include "MissionIcons.h"

#include <cmath>
#include <string>

#include "Icons.h"

namespace gen {
namespace {
using icons::paint;
using icons::Rgba;
using icons::segment;

constexpr int kSize = 128;
constexpr double kPi = 3.14159265358979323846;
const Rgba kWhite{255, 255, 255, 255};
const Rgba kShade{255, 255, 255, 110};

Rgba white(double, double) { return kWhite; }

// On a ring of radius r about (cx, cy), thickness w, squashed horizontally by sx.
bool ring(double x, double y, double cx, double cy, double r, double w, double sx = 1.0) {
    double d = std::hypot((x - cx) / sx, y - cy);
    return std::abs(d - r) < w / 2;
}

// Ring run: gates shrinking toward the horizon.
sky::RgbaImage rings() {
    return paint([](double x, double y) {
        return ring(x, y, 0.28, 0.55, 0.3, 0.07, 0.45) || ring(x, y, 0.56, 0.52, 0.2, 0.06, 0.45) ||
               ring(x, y, 0.78, 0.5, 0.12, 0.05, 0.45);
    }, white, kSize);
}

// Time trial: a stopwatch at ten past.
sky::RgbaImage stopwatch() {
    return paint([](double x, double y) {
        bool face = ring(x, y, 0.5, 0.56, 0.3, 0.07);
        bool crown = (x > 0.44 && x < 0.56 && y > 0.12 && y < 0.2) || (std::abs(x - 0.5) < 0.03 && y >= 0.2 && y < 0.27);
        bool hands = segment(x, y, 0.5, 0.56, 0.5, 0.36) < 0.03 || segment(x, y, 0.5, 0.56, 0.64, 0.5) < 0.03;
        return face || crown || hands;
    }, white, kSize);
}

// Speed trap: a speedometer with the needle near the top of its scale.
sky::RgbaImage speedometer() {
    return paint([](double x, double y) {
        double a = std::atan2(0.62 - y, x - 0.5);  // 0 to the right, pi/2 up
        bool arc = ring(x, y, 0.5, 0.62, 0.36, 0.06) && (a > -0.6 || a < -kPi + 0.6);  // open at the bottom
        bool ticks = false;
        for (int i = 0; i <= 6; ++i) {
            double t = kPi + 0.6 - i * (kPi + 1.2) / 6;
            ticks = ticks || segment(x, y, 0.5 + 0.24 * std::cos(t), 0.62 - 0.24 * std::sin(t), 0.5 + 0.3 * std::cos(t),
                                     0.62 - 0.3 * std::sin(t)) < 0.022;
        }
        bool needle = segment(x, y, 0.5, 0.62, 0.72, 0.42) < 0.03 || std::hypot(x - 0.5, y - 0.62) < 0.06;
        return arc || ticks || needle;
    }, white, kSize);
}

// Destruction: a crate bursting, with splinters flying off.
sky::RgbaImage crate() {
    return paint([](double x, double y) {
        bool box = x > 0.2 && x < 0.68 && y > 0.36 && y < 0.84;
        bool inner = x > 0.26 && x < 0.62 && y > 0.42 && y < 0.78;
        bool brace = segment(x, y, 0.26, 0.78, 0.62, 0.42) < 0.035;
        bool splinters = segment(x, y, 0.72, 0.3, 0.84, 0.2) < 0.025 || segment(x, y, 0.76, 0.46, 0.9, 0.44) < 0.025 ||
                         segment(x, y, 0.5, 0.26, 0.56, 0.12) < 0.025;
        return (box && !inner) || brace || splinters;
    }, white, kSize);
}

// Race: a chequered flag on its pole.
sky::RgbaImage flag() {
    return paint([](double x, double y) {
        bool pole = x > 0.2 && x < 0.25 && y > 0.14 && y < 0.9;
        double wave = 0.04 * std::sin((x - 0.25) * 9.0);
        bool cloth = x >= 0.25 && x < 0.82 && y > 0.16 + wave && y < 0.56 + wave;
        return pole || cloth;
    }, [](double x, double y) {
        if (x < 0.25) return kWhite;
        double wave = 0.04 * std::sin((x - 0.25) * 9.0);
        int cx = (int)std::floor((x - 0.25) / 0.095), cy = (int)std::floor((y - 0.16 - wave) / 0.1);
        return (cx + cy) % 2 == 0 ? kWhite : kShade;
    }, kSize);
}

// Toll booth: a post and a striped barrier arm.
sky::RgbaImage barrier() {
    return paint([](double x, double y) {
        bool post = x > 0.14 && x < 0.26 && y > 0.3 && y < 0.86;
        bool base = x > 0.08 && x < 0.32 && y > 0.8 && y < 0.88;
        bool arm = x >= 0.26 && x < 0.9 && y > 0.4 && y < 0.5;
        return post || base || arm;
    }, [](double x, double y) {
        if (x < 0.26 || y > 0.5) return kWhite;
        return (int)std::floor((x - 0.26) / 0.08) % 2 == 0 ? kWhite : kShade;
    }, kSize);
}

// A car from the side (with speed lines when it is chasing).
bool carSide(double x, double y) {
    bool body = x > 0.28 && x < 0.9 && y > 0.5 && y < 0.66;
    bool cabin = y > 0.38 && y <= 0.5 && x > 0.42 + (0.5 - y) * 0.8 && x < 0.76 - (0.5 - y) * 0.6;
    bool wheels = std::hypot(x - 0.42, y - 0.68) < 0.08 || std::hypot(x - 0.78, y - 0.68) < 0.08;
    return body || cabin || wheels;
}

sky::RgbaImage chase() {
    return paint([](double x, double y) {
        bool lines = segment(x, y, 0.06, 0.46, 0.22, 0.46) < 0.02 || segment(x, y, 0.02, 0.56, 0.22, 0.56) < 0.02 ||
                     segment(x, y, 0.08, 0.66, 0.22, 0.66) < 0.02;
        return carSide(x, y) || lines;
    }, white, kSize);
}

// Delivery: a parcel tied with tape.
sky::RgbaImage parcel() {
    return paint([](double x, double y) { return x > 0.2 && x < 0.8 && y > 0.28 && y < 0.82; },
                 [](double x, double y) {
                     bool tape = std::abs(x - 0.5) < 0.05 || std::abs(y - 0.5) < 0.05;
                     return tape ? kShade : kWhite;
                 }, kSize);
}

// Drift: a car's pair of skid marks sweeping round a bend.
sky::RgbaImage drift() {
    return paint([](double x, double y) {
        double a = std::atan2(y - 0.9, x - 0.9);
        bool sweep = a < -kPi / 2 + 0.05 || a > kPi - 0.05;
        return sweep && (ring(x, y, 0.9, 0.9, 0.62, 0.05) || ring(x, y, 0.9, 0.9, 0.46, 0.05));
    }, white, kSize);
}
}  // namespace

void addMissionIcons(Output& out) {
    struct Icon {
        const char* type;
        sky::RgbaImage (*paint)();
    };
    // In the order of the mission manager's types.
    const Icon kIcons[] = {{"Destruction", crate}, {"Time Trail", stopwatch}, {"Speed Trap", speedometer},
                           {"Race", flag},         {"Toll Booth", barrier},   {"Chase", chase},
                           {"Delivery", parcel},   {"Drift", drift},          {"Stunt", rings}};
    for (const Icon& i : kIcons) out.addPng(std::string("resources/Menu/Mission ") + i.type + ".png", i.paint());
}

}  // namespace gen
