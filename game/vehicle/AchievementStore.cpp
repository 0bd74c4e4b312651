/*
 * Turns stored values into a valid ladder state, whatever type they were saved with. Each read
 * asks for the expected type first and, if only the default comes back, asks again with another
 * default to tell a stored default from a value of another type. Such a value is then converted by
 * foreignNumber(). Corrections are logged but not written back.
 */
#include "game/vehicle/AchievementStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/state/Prefs.h"

namespace stunts {

namespace AchievementStore {
namespace {

bool stored(std::string_view key) {
    const sky::KeyValueStore* s = sky::KeyValueStore::current();
    return s && s->hasKey(key);
}

// The value of a key stored as another type than its readers use, as a number; nullopt-like
// NaN when it holds no number at all.
double foreignNumber(std::string_view key, bool wantInt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (wantInt) {
        // A result other than -1 was really stored. If -1 comes back, the second call with 1 tells
        // a stored -1 from a missing float.
        float f = Prefs::getFloat(key, -1.0f);
        if (f != -1.0f || Prefs::getFloat(key, 1.0f) == -1.0f) return f;
    } else {
        int i = Prefs::getInt(key, -1);
        if (i != -1 || Prefs::getInt(key, 1) == -1) return i;
    }
    // Two different markers as defaults show whether any text is stored. Text counts only if it is
    // a number to its last character: "12" reads as 12, "12abc" as 0.
    std::string s = Prefs::getString(key, "\x01");
    if (s == "\x01" && Prefs::getString(key, "\x02") == "\x02") return nan;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == '\0' && std::isfinite(v) ? v : 0.0;
}

// An int key with its default, or the nearest int when it is stored as another type.
int readInt(std::string_view key, int def) {
    int a = Prefs::getInt(key, def);
    if (a != def || !stored(key)) return a;
    if (Prefs::getInt(key, def + 1) == a) return a;  // really stored as the default
    // For a TierNo stored as the float 4.0, both int reads return their defaults, 0 and 1, and
    // this finds the 4.
    double v = foreignNumber(key, true);
    if (std::isnan(v)) return def;
    // The clamp keeps a huge float within what an int can hold before it is rounded.
    int n = (int)std::lround(std::clamp(v, -1e9, 1e9));
    sky::Log::warning("Achievements: \"" + std::string(key) + "\" is not stored as a whole number; reading it as " +
                      std::to_string(n));
    return n;
}

// Negative values read as 0 and those above 1 as 1, so 7 counts as set and -2 as not set.
int flag(std::string_view key) {
    int v = readInt(key, 0);
    if (v == 0 || v == 1) return v;
    int n = v < 0 ? 0 : 1;
    sky::Log::warning("Achievements: \"" + std::string(key) + "\" holds " + std::to_string(v) + ", not 0 or 1; reading it as " +
                      std::to_string(n));
    return n;
}

}  // namespace

std::string slotKey(int slot) { return "Achievement" + std::to_string(slot); }

int tier() {
    int t = readInt("TierNo", 0);
    if (t >= 0 && t <= kLastTier) return t;
    int n = std::clamp(t, 0, kLastTier);
    sky::Log::warning("Achievements: \"TierNo\" holds " + std::to_string(t) + ", outside 0.." + std::to_string(kLastTier) +
                      "; showing tier " + std::to_string(n));
    return n;
}

bool slotDone(int slot) { return flag(slotKey(slot)) == 1; }
bool skipped() { return flag("Skip") == 1; }
bool ladderPaid() { return flag("LadderComplete") == 1; }

float counter(std::string_view key) {
    float a = Prefs::getFloat(key, 0.0f);
    if (!std::isfinite(a)) {
        sky::Log::warning("Achievements: the counter \"" + std::string(key) + "\" holds no finite number; reading it as 0");
        return 0.0f;
    }
    if (a != 0.0f || !stored(key)) return a;
    if (Prefs::getFloat(key, 1.0f) == 0.0f) return 0.0f;  // stored as 0
    double v = foreignNumber(key, false);
    if (std::isnan(v)) return 0.0f;
    if (!std::isfinite(v)) v = 0;
    sky::Log::warning("Achievements: the counter \"" + std::string(key) + "\" is not stored as a number of its kind; reading it as " +
                      std::to_string((long long)std::llround(v)));
    return (float)v;
}

}  // namespace AchievementStore

}  // namespace stunts
