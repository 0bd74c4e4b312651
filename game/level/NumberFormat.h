#pragma once
// The number formats the mission read-outs use: whole numbers with a minimum digit count
// ("0", "00"), rounded half away from zero, and the plain default form of a float
// (no trailing zeros: 54, 48.6).
#include <cmath>
#include <cstdio>
#include <string>

namespace stunts {

inline std::string formatWhole(double v, int minDigits = 1) {
    double r = std::round(v);  // half away from zero
    if (r == 0) r = 0;         // no "-0"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*.0f", r < 0 ? minDigits + 1 : minDigits, r);
    return buf;
}

inline std::string formatDefault(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

}  // namespace stunts
