/*
 * Reads the JSON description of the career levels into checked structures and stops at the first
 * fault with an error that says where it lies. Loading reads the bytes and hands them to the
 * parser, which takes the sky sets first and the levels after, since a level must name a set
 * already read. Mode, piece and hazard names are matched against constant tables, which also turn
 * the enum values back into text. On return, levels 1 to 55 are each present once, in ascending
 * order.
 */
#include "Description.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace levelgen {
namespace {
using nlohmann::json;

struct ModeInfo {
    Mode mode;
    const char* name;
    int first, last;  // global level numbers of the mode
};
// The ranges run from 1 to 55 without gaps or overlap, and parse relies on that: its limit on the
// level number and its final check for absent levels use 1 and 55 directly, so a new range means
// changing those too.
constexpr ModeInfo kModes[] = {
    {Mode::Classic, "Classic", 1, 25},
    {Mode::Ramp, "Ramp", 26, 35},
    {Mode::Survival, "Survival", 36, 45},
    {Mode::Gravity, "Gravity", 46, 55},
};

struct PieceInfo {
    PieceKind kind;
    const char* name;
};
constexpr PieceInfo kPieces[] = {
    {PieceKind::Straight, "straight"}, {PieceKind::Curve, "curve"},   {PieceKind::Banked, "banked"},
    {PieceKind::Chicane, "chicane"},   {PieceKind::Slope, "slope"},   {PieceKind::Kicker, "kicker"},
    {PieceKind::Ramp, "ramp"},         {PieceKind::Gap, "gap"},       {PieceKind::Bumps, "bumps"},
    {PieceKind::Bridge, "bridge"},     {PieceKind::HalfPipe, "halfpipe"},
};

// Marked as not returning, so callers can go on to use the pointer or value they have just tested
// without an else branch.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw DescriptionError(where + ": " + what); }

// The result refers into the object passed in and lasts only as long as that object does. A key
// holding null counts as present and is left to the caller's type test.
const json& need(const json& o, const char* key, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) fail(where, std::string("\"") + key + "\" is missing");
    return *it;
}

std::string needString(const json& o, const char* key, const std::string& where) {
    const json& v = need(o, key, where);
    if (!v.is_string() || v.get<std::string>().empty()) fail(where + "." + key, "expected a non-empty text");
    return v.get<std::string>();
}

double needNumber(const json& o, const char* key, const std::string& where, double lo, double hi) {
    const json& v = need(o, key, where);
    if (!v.is_number()) fail(where + "." + key, "expected a number");
    double d = v.get<double>();
    // Written as a negated test so that a NaN, for which both comparisons are false, is refused as
    // well.
    if (!(d >= lo && d <= hi)) {
        char range[96];
        std::snprintf(range, sizeof range, "%g is outside %g..%g", d, lo, hi);
        fail(where + "." + key, range);
    }
    return d;
}

long long needInteger(const json& o, const char* key, const std::string& where, long long lo, long long hi) {
    const json& v = need(o, key, where);
    if (!v.is_number_integer()) fail(where + "." + key, "expected a whole number");
    long long i = v.get<long long>();
    if (i < lo || i > hi) fail(where + "." + key, std::to_string(i) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return i;
}

// Takes # and six or eight hex digits, so #ff8800 and #ff8800cc both pass. The length test comes
// first, so an empty text never gets as far as s[0].
bool isColor(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    return s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

SkySet readSkySet(const std::string& name, const json& o, const std::string& where) {
    if (!o.is_object()) fail(where, "expected an object");
    SkySet s;
    s.name = name;
    const json& skies = need(o, "skies", where);
    if (!skies.is_array() || skies.size() < 2) fail(where + ".skies", "expected at least two sky material names");
    for (const json& k : skies) {
        if (!k.is_string() || k.get<std::string>().empty()) fail(where + ".skies", "expected sky material names");
        s.skies.push_back(k.get<std::string>());
    }
    s.fogColor = needString(o, "fogColor", where);
    s.lightColor = needString(o, "lightColor", where);
    if (!isColor(s.fogColor)) fail(where + ".fogColor", "expected a colour \"#rrggbb\"");
    if (!isColor(s.lightColor)) fail(where + ".lightColor", "expected a colour \"#rrggbb\"");
    s.fogStart = needNumber(o, "fogStart", where, 0, 5000);
    // fogStart has to be read before this, as it sets the lower limit: a start of 150 needs an end
    // of at least 151.
    s.fogEnd = needNumber(o, "fogEnd", where, s.fogStart + 1, 10000);
    s.lightIntensity = needNumber(o, "lightIntensity", where, 0.05, 4);
    s.lightPitch = needNumber(o, "lightPitch", where, 5, 89);
    return s;
}
}  // namespace

const char* modeName(Mode m) {
    for (const auto& i : kModes)
        if (i.mode == m) return i.name;
    return "?";
}

namespace {
struct HazardInfo {
    const char* name;
    HazardKind kind;
};
constexpr HazardInfo kHazards[] = {
    {"hammer", HazardKind::Hammer},        {"fan", HazardKind::Fan},
    {"spinner", HazardKind::Spinner},      {"barrier", HazardKind::Barrier},
    {"launchpad", HazardKind::LaunchPad},  {"pushpad", HazardKind::PushPad},
    {"dropblocks", HazardKind::DropBlocks}, {"rollingball", HazardKind::RollingBall},
};
}  // namespace

const char* hazardName(HazardKind k) {
    for (const auto& i : kHazards)
        if (i.kind == k) return i.name;
    return "?";
}

const char* pieceName(PieceKind k) {
    for (const auto& i : kPieces)
        if (i.kind == k) return i.name;
    return "?";
}

std::string LevelSpec::fileName() const {
    char name[32];
    // Pads to two digits so that the names of levels 1 to 55 also sort in level order.
    std::snprintf(name, sizeof name, "level_%02d.json", level);
    return name;
}

Description Description::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DescriptionError(file.string() + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), file.string());
}

Description Description::parse(const std::string& text, const std::string& where) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        fail(where, std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) fail(where, "expected an object with \"skySets\" and \"levels\"");
    Description d;
    const json& sets = need(root, "skySets", where);
    if (!sets.is_object() || sets.empty()) fail(where + ".skySets", "expected named sky sets");
    for (auto it = sets.begin(); it != sets.end(); ++it)
        d.skySets.emplace(it.key(), readSkySet(it.key(), it.value(), where + ".skySets." + it.key()));

    const json& levels = need(root, "levels", where);
    if (!levels.is_array()) fail(where + ".levels", "expected a list of levels");
    std::set<int> seen;
    for (size_t i = 0; i < levels.size(); ++i) {
        const json& o = levels[i];
        std::string at = where + ".levels[" + std::to_string(i) + "]";
        if (!o.is_object()) fail(at, "expected an object");
        LevelSpec l;
        l.level = (int)needInteger(o, "level", at, 1, 55);
        // From here on messages carry the level's number beside its index, for example levels[3]
        // (level 4); before this point only the index is known.
        at += " (level " + std::to_string(l.level) + ")";
        if (!seen.insert(l.level).second) fail(at, "this level is described twice");
        std::string mode = needString(o, "mode", at);
        const ModeInfo* info = nullptr;
        for (const auto& m : kModes)
            if (mode == m.name) info = &m;
        if (!info) fail(at + ".mode", "\"" + mode + "\" is not Classic, Ramp, Survival or Gravity");
        // The mode is written out although the level number already implies it, and the two must
        // agree: level 30 has to say Ramp.
        if (l.level < info->first || l.level > info->last)
            fail(at + ".mode", mode + " holds levels " + std::to_string(info->first) + " to " + std::to_string(info->last));
        l.mode = info->mode;
        l.length = needNumber(o, "length", at, 200, 4000);
        l.difficulty = (int)needInteger(o, "difficulty", at, 1, 10);
        l.sky = needString(o, "sky", at);
        if (!d.skySets.count(l.sky)) fail(at + ".sky", "no sky set \"" + l.sky + "\"");
        // The upper limit is 2^53, up to which a double holds every whole number exactly.
        l.seed = (unsigned long long)needInteger(o, "seed", at, 0, (1LL << 53));
        const json& pieces = need(o, "pieces", at);
        if (!pieces.is_array() || pieces.empty()) fail(at + ".pieces", "expected a list of piece names");
        // Order and repeats are kept, so a name given twice stands twice in the palette. An entry
        // that is not a text leaves the pointer null and gets the same message as an unknown name.
        for (const json& p : pieces) {
            const PieceInfo* pi = nullptr;
            if (p.is_string())
                for (const auto& k : kPieces)
                    if (p.get<std::string>() == k.name) pi = &k;
            if (!pi) {
                std::string names;
                for (const auto& k : kPieces) names += std::string(names.empty() ? "" : ", ") + k.name;
                fail(at + ".pieces", p.dump() + " is not a piece (" + names + ")");
            }
            l.pieces.push_back(pi->kind);
        }
        // Unlike the pieces, hazards may be left out or given as an empty list; either way the
        // palette stays empty.
        if (auto h = o.find("hazards"); h != o.end()) {
            if (!h->is_array()) fail(at + ".hazards", "expected a list of hazard names");
            for (const json& n : *h) {
                const HazardInfo* hi = nullptr;
                if (n.is_string())
                    for (const auto& k : kHazards)
                        if (n.get<std::string>() == k.name) hi = &k;
                if (!hi) {
                    std::string names;
                    for (const auto& k : kHazards) names += std::string(names.empty() ? "" : ", ") + k.name;
                    fail(at + ".hazards", n.dump() + " is not a hazard (" + names + ")");
                }
                l.hazards.push_back(hi->kind);
            }
        }
        if (auto w = o.find("water"); w != o.end()) {
            if (!w->is_boolean()) fail(at + ".water", "expected true or false");
            l.water = w->get<bool>();
        }
        d.levels.push_back(std::move(l));
    }
    // The numbers are already unique and within 1 to 55, so once this passes there are exactly 55
    // entries, and after the sort level n stands at index n - 1.
    for (int n = 1; n <= 55; ++n)
        if (!seen.count(n)) fail(where + ".levels", "level " + std::to_string(n) + " is not described");
    std::sort(d.levels.begin(), d.levels.end(), [](const LevelSpec& a, const LevelSpec& b) { return a.level < b.level; });
    return d;
}

}  // namespace levelgen
