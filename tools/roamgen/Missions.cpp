// The mission markers, the mission manager, the course templates and the props the
// destruction runs are made of.
#include <cmath>

#include "Roam.h"

namespace roamgen {
namespace {

using namespace ids;

const std::string kM = "FreeRoam/Materials/", kT = "FreeRoam/Missions/";
const char* kTypeTitles[kTypes] = {"Destruction", "Time Trail", "Speed Trap", "Race", "Toll Booth",
                                   "Chase", "Delivery", "Drift", "Stunt"};

std::string markerMaterial(const Mission& m) {
    if (m.kind == "wreck") return kM + "Marker Wreck";
    if (m.kind == "trial") return kM + "Marker Trial";
    if (m.kind == "trap") return kM + "Marker Trap";
    return kM + "Marker Stunt";
}

// Rings along the waypoints, `every` metres apart, the first on the first waypoint and
// the last on the last; each a metre above the road, where the car is put.
std::vector<Vec> ringsAlong(const Mission& m) {
    std::vector<Vec> out{m.path.front()};
    double carry = 0;
    for (size_t i = 1; i < m.path.size(); ++i) {
        Vec a = m.path[i - 1], b = m.path[i];
        double len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
        double s = m.every - carry;
        while (s < len - m.every * 0.35) {
            double t = s / len;
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t});
            s += m.every;
        }
        carry = len - (s - m.every);
        if (i + 1 == m.path.size()) out.push_back(b);
    }
    for (auto& p : out) p.y += 1.0;
    return out;
}

Json prop(const std::string& tpl, const std::string& name, Vec local, double yaw = 0) {
    Json o = {{"template", kT + tpl}, {"name", name}, {"position", vec(local)}};
    if (yaw != 0) o["rotation"] = Json::array({0.0, yaw, 0.0});
    return o;
}

// The props of a destruction run around its area: the targets first (crates, logs and
// barrels that vanish), then walls, poles and cones that are in the way but do not count.
Json wreckProps(const Mission& m, Rng& rng) {
    Json kids = Json::array();
    Vec c = m.path.back();
    const char* kinds[] = {"Crate", "Log", "Crate", "Barrel"};
    for (int i = 0; i < m.targets; ++i) {
        double a = i * 2.39996 + rng.range(-0.2, 0.2), r = 7 + 4.2 * std::sqrt((double)i);
        Vec w{c.x + r * std::sin(a), 0, c.z + r * std::cos(a)};
        Vec local{w.x - m.marker.x, kinds[i % 4][0] == 'L' ? 0.5 : 1.0, w.z - m.marker.z};
        kids.push_back(prop(kinds[i % 4], std::to_string(i + 1), local, std::round(rng.range(0, 180))));
    }
    for (int i = 0; i < 2; ++i) {
        double a = rng.range(0, 6.283), r = rng.range(30, 36);
        kids.push_back(prop("Brick Wall", "Wall " + std::to_string(i + 1), {c.x + r * std::sin(a) - m.marker.x, 0, c.z + r * std::cos(a) - m.marker.z}, std::round(a * 57.3)));
    }
    for (int i = 0; i < 4; ++i) {
        double a = i * 1.5708 + 0.4, r = 10;
        kids.push_back(prop("Pole", "Pole " + std::to_string(i + 1), {c.x + r * std::sin(a) - m.marker.x, 3, c.z + r * std::cos(a) - m.marker.z}));
    }
    for (int i = 0; i < 4; ++i) {
        double a = i * 1.5708, r = 6;
        kids.push_back(prop("Cone", "Cone " + std::to_string(i + 1), {c.x + r * std::sin(a) - m.marker.x, 0.5, c.z + r * std::cos(a) - m.marker.z}));
    }
    return kids;
}

Json course(const Mission& m, int index, Rng& rng) {
    std::vector<Vec> rings = ringsAlong(m);
    if (m.kind == "wreck") rings = {rings.front(), rings.back()};  // the start and one gate at the yard
    Json pos = Json::array();
    for (const Vec& p : rings) pos.push_back(vec(p));
    Json f = {{"levelState", 0},
              {"ring", kT + (m.kind == "trap" ? "Speed Trap" : "Ring")},
              {"ringPosition", pos},
              {"lastObjMaterial", kM + "Finish Ring"},
              {"destructionMode_", m.kind == "wreck"},
              {"destructionAmout", m.kind == "wreck" ? m.target : 0},
              {"speedTrapMode_", m.kind == "trap"},
              {"speedtrap_Target", m.speedTarget},
              {"timeMode", m.timed()},
              // Traps and destruction test the time left even when nothing counts down.
              {"leveltime", m.timed() ? m.time : 9999.0}};
    Json o = {{"name", "Course " + std::to_string(index)},
              {"tag", "LevelManager"},
              {"components", Json::array({{{"type", "LevelManager"}, {"fields", f}}})}};
    if (m.kind == "wreck") o["children"] = wreckProps(m, rng);
    return {{"template", o}};
}

Json piece(const std::string& mesh, Vec at, Vec scale, const std::string& mat, double mass) {
    Json o = shape(mesh, "Piece", at, scale, mat);
    o["components"].insert(o["components"].begin(), Json{{"type", "Rigidbody"}, {"fields", {{"mass", mass}}}});
    return o;
}

Json breakable(const std::string& name, Vec colliderSize, Json look, const std::string& pieces) {
    return {{"template",
             {{"name", name},
              {"components", Json::array({{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
                                          {{"type", "BoxCollider"}, {"fields", {{"size", vec(colliderSize)}}}},
                                          {{"type", "BreakableObject"}, {"fields", {{"fragments", pieces.empty() ? Json() : Json(kT + pieces)}}}}})},
              {"children", Json::array({look})}}}};
}

std::vector<std::pair<std::string, Json>> props() {
    std::vector<std::pair<std::string, Json>> out;
    // The ring gate: stored inactive; child 0 is the trigger part the course names.
    auto gate = [](const std::string& name, const std::string& mat, bool trap) {
        Json part = shape("Box", "Gate", {0, 2, 0}, {10, 8, 0.25}, mat, 0, 0, 0, false);
        part["components"].insert(part["components"].begin(),
                                  Json{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", Json::array({1.0, 1.0, 12.0})}}}});
        part["components"].push_back({{"type", "PickUp"}});
        Json root = {{"name", name}, {"active", false}};
        if (trap) root["components"] = Json::array({{{"type", "SpeedTrap"}}});
        root["children"] = Json::array({part, shape("Cylinder", "Post Left", {-5.4, 3, 0}, {0.6, 3, 0.6}, kM + "Post", 0, 0, 0, false),
                                         shape("Cylinder", "Post Right", {5.4, 3, 0}, {0.6, 3, 0.6}, kM + "Post", 0, 0, 0, false),
                                         shape("Box", "Top", {0, 6.3, 0}, {11.4, 0.6, 0.6}, kM + "Post", 0, 0, 0, false)});
        return Json{{"template", root}};
    };
    out.push_back({"Ring", gate("Ring", kM + "Ring", false)});
    out.push_back({"Speed Trap", gate("Speed Trap", kM + "Trap Ring", true)});
    Json crateBits = Json::array();
    for (int i = 0; i < 8; ++i) crateBits.push_back(piece("Box", {(i % 2) - 0.5, (i / 4) - 0.5, ((i / 2) % 2) - 0.5}, {0.95, 0.95, 0.95}, kM + "Wood", 2));
    out.push_back({"Crate Pieces", {{"template", {{"name", "Crate Pieces"}, {"children", Json::array({group("fragments", crateBits)})}}}}});
    Json logBits = Json::array();
    for (int i = 0; i < 4; ++i) logBits.push_back(piece("Cylinder", {0, 0, -1.5 + i}, {0.9, 0.5, 0.9}, kM + "Wood", 3));
    for (auto& b : logBits) b["rotation"] = Json::array({90.0, 0.0, 0.0});
    out.push_back({"Log Pieces", {{"template", {{"name", "Log Pieces"}, {"children", Json::array({group("fragments", logBits)})}}}}});
    out.push_back({"Crate", breakable("Crate", {2, 2, 2}, shape("Box", "Look", {0, 0, 0}, {2, 2, 2}, kM + "Wood", 0, 0, 0, false), "Crate Pieces")});
    Json logLook = shape("Cylinder", "Look", {0, 0, 0}, {1, 2, 1}, kM + "Wood", 0, 90, 0, false);
    out.push_back({"Log", breakable("Log", {1, 1, 4}, logLook, "Log Pieces")});
    // A barrel whose look is called "0": it simply vanishes.
    out.push_back({"Barrel", breakable("Barrel", {1.2, 1.6, 1.2}, shape("Cylinder", "0", {0, 0, 0}, {1.2, 0.8, 1.2}, kM + "Hazard", 0, 0, 0, false), "")});
    // A brick wall: twelve bricks held until the car touches one.
    Json bricks = Json::array(), bodies = Json::array();
    for (int i = 0; i < 12; ++i) {
        int row = i / 4, col = i % 4;
        Json b = shape("Box", "Brick " + std::to_string(i + 1), {-2.4 + col * 1.6 + (row % 2) * 0.4, 0.45 + row * 0.9, 0}, {1.5, 0.85, 0.8}, kM + "Brick", 0, 0, 0, false);
        b["components"] = Json::array({{{"type", "Rigidbody"}, {"id", 100 + i}, {"fields", {{"isKinematic", true}, {"mass", 4}}}},
                                       {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}},
                                       b["components"][0], {{"type", "BrickBreak"}}});
        bricks.push_back(b);
        bodies.push_back(ref(100 + i));
    }
    out.push_back({"Brick Wall", {{"template", {{"name", "Brick Wall"},
                                                {"components", Json::array({{{"type", "BrickBreak"}, {"fields", {{"breakableRB", bodies}}}}})},
                                                {"children", bricks}}}}});
    Json pole = shape("Cylinder", "Pole", {0, 0, 0}, {0.35, 3, 0.35}, kM + "Pole");
    pole["components"].insert(pole["components"].begin(), Json{{"type", "Rigidbody"}, {"fields", {{"constraints", 126}}}});
    pole["components"].push_back({{"type", "DestoryPoles"}});
    out.push_back({"Pole", {{"template", pole}}});
    Json cone = shape("Cylinder", "Cone", {0, 0, 0}, {0.8, 0.5, 0.8}, kM + "Cone");
    cone["components"].insert(cone["components"].begin(), Json{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}});
    cone["components"].push_back({{"type", "DestroyObjafterCollision"}, {"fields", {{"destroyAfter", 3}}}});
    out.push_back({"Cone", {{"template", cone}}});
    return out;
}

Json material(const std::string& color, double gloss = 0.1, const std::string& shader = "Standard") {
    return {{"material", {{"shader", shader}, {"color", color}, {"floats", {{"_Glossiness", gloss}}}}}};
}

// The town's four building looks: a facade of storeys with windows, some rooms lit, on
// the walls (plain wall on the roofs), its texture beside it.
std::vector<std::pair<std::string, Json>> buildingLooks() {
    struct Look {
        const char* name;
        const char* wall;
        const char* glass;
        int windows;  // across one 9 m stretch of wall
        double gloss;
    };
    const Look looks[] = {{"A", "#c9b79c", "#2c3a48", 3, 0.1}, {"B", "#8e9aa6", "#25384f", 4, 0.3},
                          {"C", "#b5654a", "#2a2f38", 3, 0.1}, {"D", "#e4e0d6", "#30465c", 2, 0.1}};
    std::vector<std::pair<std::string, Json>> out;
    for (const Look& l : looks) {
        std::string tex = std::string("FreeRoam/Textures/Facade ") + l.name;
        out.push_back({tex, {{"texture", {{"pattern", "windows"}, {"size", Json::array({32 * l.windows, 32})}, {"cells", l.windows},
                                           {"seed", l.windows * 7 + l.name[0]}, {"grain", 0.9},
                                           {"colors", Json::array({l.wall, l.glass, "#ffe6a8"})}, {"filter", "Bilinear"}}}}});
        Json m = material("#ffffff", l.gloss);
        m["material"]["mainTexture"] = tex;
        m["material"]["mainTextureScale"] = Json::array({1.0 / 9.0, 1.0 / 3.5});
        m["material"]["floats"]["_FacadeUV"] = 1;
        out.push_back({std::string("FreeRoam/Materials/Building ") + l.name, m});
    }
    return out;
}

}  // namespace

Json buildMissions(const Description& d) {
    Json markers = Json::array(), records = Json::array();
    for (size_t i = 0; i < d.missions.size(); ++i) {
        const Mission& m = d.missions[i];
        Json sign = shape("Cylinder", "Sign", {0, 6, 0}, {3, 6, 3}, markerMaterial(m), 0, 0, 0, false);
        sign["active"] = false;  // the range check shows it
        markers.push_back({{"name", std::to_string(i)},
                           {"id", kMarker + (int)i},
                           {"position", vec(m.marker)},
                           {"components", Json::array({{{"type", "Transform"}, {"id", kMarkerTransform + (int)i}},
                                                       {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"center", Json::array({0, 3, 0})}, {"size", Json::array({14, 6, 14})}}}},
                                                       {{"type", "StartMission"}}})},
                           {"children", Json::array({sign, shape("Cylinder", "Pad", {0, 0.05, 0}, {14, 0.05, 14}, markerMaterial(m), 0, 0, 0, false)})}});
        records.push_back({{"missionName", m.name},
                           {"missionType", m.missionType()},
                           {"missionTemplate", kT + "Course " + std::to_string(i)},
                           {"spawnPoints", ref(kMarkerTransform + (int)i)},
                           {"discription", m.text},
                           {"time", m.time},
                           {"target", m.target},
                           {"reward", m.reward},
                           {"statement_", m.statement},
                           {"isUnlocked", m.unlocked},
                           {"isTimeBounded", m.timed()}});
    }
    Json titles = Json::array(), thumbs = Json::array(), icons = Json::array();
    for (int t = 0; t < kTypes; ++t) {
        titles.push_back(kTypeTitles[t]);
        thumbs.push_back(ref(kThumbnail + t));
        icons.push_back(t == 0 ? "Menu/Gem Icon" : t == 2 ? "Menu/Coin Icon" : "Menu/Right Arrow");
    }
    Json f = {{"lockImage_", ref(kLockImage)},
              {"startbtn", ref(kStartButton)},
              {"canvasManager", ref(kCanvasManager)},
              {"missionPanel", ref(kMissionPanel)},
              {"missionTitle", ref(kMissionTitle)},
              {"missionDifficulity", ref(kMissionDifficulty)},
              {"missionDescription", ref(kObjectiveDescription)},
              {"missionThumbnail", thumbs},
              {"missionTypes", titles},
              {"difficulity", Json::array({"Easy", "Medium", "Hard"})},
              {"missionObjectivePanel", ref(kObjectivePanel)},
              {"objectivetarget", ref(kObjectiveIcon)},
              {"timeBG", ref(kTimeBadge)},
              {"time", ref(kTimeLabel)},
              {"target", ref(kTargetLabel)},
              {"missionStatement", ref(kStatement)},
              {"objectivereward", ref(kRewardLabel)},
              {"objectivePanel_TargetThumbs", icons},
              {"mission_", records}};
    return {{"name", "Missions"},
            {"components", Json::array({{{"type", "MissionManager"}, {"id", kMissionManager}, {"fields", f}}})},
            {"children", markers}};
}

std::vector<std::pair<std::string, Json>> buildTemplates(const Description& d, Rng& rng) {
    std::vector<std::pair<std::string, Json>> out;
    for (size_t i = 0; i < d.missions.size(); ++i)
        out.push_back({"FreeRoam/Missions/Course " + std::to_string(i), course(d.missions[i], (int)i, rng)});
    for (auto& [name, t] : props()) out.push_back({"FreeRoam/Missions/" + name, t});
    const std::pair<const char*, Json> mats[] = {
        {"Grass", material("#5f8f3e")},          {"Grass Hill", material("#6c9a45")},
        {"Water", {{"material", {{"shader", "Transparent"}, {"color", Json::array({0.15, 0.4, 0.65, 0.7})}, {"floats", {{"_Glossiness", 0.9}}}}}}},
        {"Sand", material("#dcc98f")},           {"Lake Bed", material("#4c6a6f")},
        {"Wood", material("#9b6b3d")},           {"Dirt", material("#8a6d4b")},
        {"Rock", material("#77716b")},           {"Hazard", material("#e2a51b")},
        {"Brick", material("#a9482f")},          {"Pole", material("#d9d9d9", 0.4)},
        {"Cone", material("#ff7a1a")},           {"Post", material("#2b2f36", 0.5)},
        {"Ring", {{"material", {{"shader", "Transparent"}, {"color", Json::array({0.2, 0.9, 0.4, 0.35})}, {"floats", {{"_Glossiness", 0.8}}}}}}},
        {"Trap Ring", {{"material", {{"shader", "Transparent"}, {"color", Json::array({1.0, 0.6, 0.1, 0.35})}, {"floats", {{"_Glossiness", 0.8}}}}}}},
        {"Finish Ring", {{"material", {{"shader", "Transparent"}, {"color", Json::array({1.0, 0.2, 0.25, 0.45})}, {"floats", {{"_Glossiness", 0.8}}}}}}},
        {"Marker Stunt", material("#27ae60")},  {"Marker Trial", material("#2e86c1")},
        {"Marker Trap", material("#d68910")},   {"Marker Wreck", material("#c0392b")},
        {"Arrow", material("#f7dc6f", 0.6)},
    };
    for (const auto& [name, m] : mats) out.push_back({std::string("FreeRoam/Materials/") + name, m});
    for (auto& look : buildingLooks()) out.push_back(std::move(look));
    return out;
}

}  // namespace roamgen
