/*
 * Turns a map's JSON file into a Description and checks it, so that the generator's later steps
 * can rely on the values. The map-wide fields are read first, then the missions in file order,
 * each with defaults for absent keys followed by the checks its kind needs. A failed check throws
 * DescriptionError with the file and the place in it, and no partly filled Description is
 * returned. The mission type and the timed flag are worked out from the kind, which loading has
 * limited to five words.
 */
#include <cmath>
#include <fstream>
#include <sstream>

#include "Roam.h"

namespace roamgen {
namespace {

// Never returns, so the code after a failed check can rely on it. A message reads like "map.json:
// missions[2].path[0]: expected numbers".
[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& what) {
    throw DescriptionError(file + ": " + where + ": " + what);
}

// Two numbers are ground coordinates with height 0: [10, 20] becomes x 10, y 0, z 20. Three are
// taken as x, y, z.
Vec readVec(const std::string& file, const std::string& where, const Json& j) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) fail(file, where, "expected [x, z] or [x, y, z]");
    for (const auto& n : j)
        if (!n.is_number()) fail(file, where, "expected numbers");
    if (j.size() == 2) return {j[0].get<double>(), 0, j[1].get<double>()};
    return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>()};
}

}  // namespace

// These are the same five numbers that used() accepts in the HUD builder, so a new kind needs
// changes in both and in load's kind check. The last return relies on that check, as an unknown
// kind would also give 8.
int Mission::missionType() const {
    if (kind == "wreck") return 0;
    if (kind == "trial") return 1;
    if (kind == "trap") return 2;
    if (kind == "race") return 3;
    return 8;  // stunt: the untimed ring run
}

// A trap's time is optional, and 0 leaves it untimed. Trials and wrecks have passed load's check
// for a time above 0.
bool Mission::timed() const { return kind == "trial" || kind == "wreck" || (kind == "trap" && time > 0); }

Description Description::load(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw DescriptionError(file + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    Json j = Json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw DescriptionError(file + ": not valid JSON");
    Description d;
    d.file = file;
    d.seed = j.value("seed", 1);
    d.hudTemplate = j.value("hud", "");
    if (d.hudTemplate.empty()) fail(file, "hud", "name the level HUD template the free-roam HUD is made from");
    d.sky = j.value("sky", Json::object());
    if (!j.contains("spawn")) fail(file, "spawn", "the map needs a spawn point");
    d.spawn = readVec(file, "spawn", j["spawn"]);
    d.spawnYaw = j.value("spawnYaw", 0.0);
    d.world = j.value("world", Json::object());
    d.tour = j.value("tour", Json::array());
    d.roadside = j.value("roadside", Json::object());
    for (size_t i = 0; i < d.tour.size(); ++i)
        if (!d.tour[i].is_array() || d.tour[i].size() != 3) fail(file, "tour[" + std::to_string(i) + "]", "expected [x, z, speed]");
    // value() returns a copy; binding it to a const reference keeps that copy alive until load
    // ends, so m below stays valid.
    const Json& ms = j.value("missions", Json::array());
    if (!ms.is_array() || ms.empty()) fail(file, "missions", "list the missions");
    for (size_t i = 0; i < ms.size(); ++i) {
        const Json& m = ms[i];
        const std::string at = "missions[" + std::to_string(i) + "]";
        Mission x;
        x.kind = m.value("kind", "");
        if (x.kind != "stunt" && x.kind != "trial" && x.kind != "trap" && x.kind != "wreck" && x.kind != "race")
            fail(file, at + ".kind", "\"" + x.kind + "\" is not stunt, trial, trap, wreck or race");
        x.name = m.value("name", "");
        x.text = m.value("text", "");
        x.statement = m.value("statement", "");
        if (!m.contains("marker")) fail(file, at + ".marker", "a mission needs a marker");
        x.marker = readVec(file, at + ".marker", m["marker"]);
        for (size_t k = 0; k < m.value("path", Json::array()).size(); ++k)
            x.path.push_back(readVec(file, at + ".path[" + std::to_string(k) + "]", m["path"][k]));
        if (x.path.size() < 2) fail(file, at + ".path", "a course needs at least two waypoints");
        x.every = m.value("every", 60.0);
        if (x.every <= 5) fail(file, at + ".every", "rings must be more than 5 m apart");
        // The zero defaults from here on stand for "not given"; the checks per kind reject them
        // where a value is required.
        x.time = m.value("time", 0.0);
        x.target = m.value("target", 0);
        x.reward = m.value("reward", 0);
        x.speedTarget = m.value("speedTarget", 0.0);
        x.unlocked = m.value("unlocked", true);
        x.targets = m.value("targets", 0);
        if (x.kind == "trial" && x.time <= 0) fail(file, at + ".time", "a time trial needs a base time");
        if (x.kind == "wreck" && (x.time <= 0 || x.target < 2))
            fail(file, at, "a destruction run needs a base time and a target of 2 or more");
        // A target of 20 needs targets of at least 30. Leaving targets out gives 0 and fails too.
        if (x.kind == "wreck" && x.targets < x.target + 10)
            fail(file, at + ".targets", "the hardest tier asks for target + 10; lay out at least that many props");
        if (x.kind == "trap" && x.speedTarget <= 0) fail(file, at + ".speedTarget", "a speed trap needs a target");
        if (x.kind == "race") {
            x.laps = m.value("laps", 1);
            x.opponents = m.value("opponents", 0);
            // An entry that is no number becomes 0, so it fails the pace check below with its
            // clear message instead of a type exception.
            for (const auto& p : m.value("pace", Json::array())) x.pace.push_back(p.is_number() ? p.get<double>() : 0.0);
            if (x.laps < 1) fail(file, at + ".laps", "a race has one lap or more");
            if (x.opponents < 1 || x.opponents > 3) fail(file, at + ".opponents", "a race has 1 to 3 opponents");
            if (x.pace.size() != 3 || x.pace[0] <= 0 || x.pace[1] <= 0 || x.pace[2] <= 0)
                fail(file, at + ".pace", "a race needs three paces above 0 (m/s at tiers 0, 1, 2)");
            // Both waypoints exist, since shorter paths were rejected above. Their x must agree:
            // [5, 0] to [5, 40] passes, [5, 0] to [6, 40] fails.
            const Vec& a = x.path[0], &b = x.path[1];
            if (std::abs(b.x - a.x) > 1e-6)
                fail(file, at + ".path", "the grid must face north or south: the start holds the player's car along Z only");
            // Only x and z are compared, so height doesn't matter here. A single-lap race may end
            // anywhere.
            const Vec& e = x.path.back();
            if (x.laps > 1 && (std::abs(e.x - a.x) > 1e-6 || std::abs(e.z - a.z) > 1e-6))
                fail(file, at + ".path", "a race of more than one lap ends where it starts");
        }
        d.missions.push_back(x);
    }
    return d;
}

}  // namespace roamgen
