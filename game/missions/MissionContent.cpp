/*
 * Walks each scene root for MissionManager components as the scene loads and tests what their
 * missions need before play. The course templates are read as raw JSON and are not instantiated,
 * so small helpers look up components, fields and list sizes in that tree. checkManager tests a
 * manager's lists, then its missions and markers, and hands each course template to checkRace,
 * which recurses through the children. The first refusal throws, so later lines rely on what
 * earlier ones have established, such as a non-null route or an index within its list.
 */
#include "game/missions/MissionContent.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ContentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Template.h"
#include "game/missions/MissionManager.h"
#include "game/missions/StartMission.h"

namespace stunts {
namespace {

// The object of a template tree that carries a LevelManager, or null.
const nlohmann::json* levelManagerIn(const nlohmann::json& o) {
    // Depth first: an object's own components are searched before its children, and the first
    // match ends the search. What comes back is the component's JSON, so the caller can go
    // straight to its "fields". The pointer leads into the template's tree and is good only as
    // long as that tree is.
    if (auto c = o.find("components"); c != o.end() && c->is_array())
        for (const auto& comp : *c)
            if (comp.is_object() && comp.value("type", "") == "LevelManager") return &comp;
    if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
        for (const auto& child : *ch)
            if (const nlohmann::json* found = levelManagerIn(child)) return found;
    return nullptr;
}

// Looks at this object alone and not below it, unlike levelManagerIn. checkRace needs that: a
// RaceRoute deeper down must not pass for one on the race's first child.
const nlohmann::json* componentOf(const nlohmann::json& o, const std::string& type) {
    if (auto c = o.find("components"); c != o.end() && c->is_array())
        for (const auto& comp : *c)
            if (comp.is_object() && comp.value("type", "") == type) return &comp;
    return nullptr;
}

// A component without a "fields" object reads as one with no fields. The shared empty object is
// static because a reference to it is returned; a local one would be gone by the time the caller
// used it.
const nlohmann::json& fieldsOf(const nlohmann::json& comp) {
    static const nlohmann::json none = nlohmann::json::object();
    auto f = comp.find("fields");
    return f != comp.end() && f->is_object() ? *f : none;
}

// A missing key or a value that is not an array counts as 0, so an absent list is refused by the
// same size tests as a short one.
size_t listSize(const nlohmann::json& fields, const char* key) {
    auto it = fields.find(key);
    return it != fields.end() && it->is_array() ? it->size() : 0;
}

// A head-to-head race in a course template: its grid must hold its opponents, its first
// child must be the route they follow, and the course must carry the race's rules.
void checkRace(const nlohmann::json& o, const std::string& path, const nlohmann::json& root, const std::string& file) {
    const std::string name = o.value("name", "GameObject");
    // The top object has no parent path and gives just its name; a child named Race under Course
    // gives "Course/Race".
    const std::string at = path.empty() ? name : path + "/" + name;
    if (const nlohmann::json* race = componentOf(o, "HeadToHeadRace")) {
        const nlohmann::json& f = fieldsOf(*race);
        const size_t cars = listSize(f, "aiCars"), slots = listSize(f, "aicarsPos");
        const auto amount = f.find("opponentsAmount");
        // A missing or non-integer amount reads as 0. Such a race passes the opponent tests but
        // still needs its route and its RaceCourse.
        const long long n = amount != f.end() && amount->is_number_integer() ? amount->get<long long>() : 0;
        // Negative amounts go first: cast to size_t below, -1 would become a huge number and be
        // reported as too many opponents.
        if (n < 0) sky::LoadContext::refuse(file, at, "HeadToHeadRace.opponentsAmount", "a race cannot have " + std::to_string(n) + " opponents");
        // The shorter list sets the limit, since an opponent takes one entry from each: 3
        // opponents with 4 templates and 2 places are refused.
        if ((size_t)n > std::min(cars, slots))
            sky::LoadContext::refuse(file, at, "HeadToHeadRace.opponentsAmount",
                   std::to_string(n) + " opponents, but the race lists " + std::to_string(cars) + " car templates (aiCars) and " +
                       std::to_string(slots) + " grid places (aicarsPos)");
        // Only the first n entries must name a template; later ones may be empty. Indexing stays
        // in range because n is at most the list's size by now.
        if (auto c = f.find("aiCars"); c != f.end() && c->is_array())
            for (size_t i = 0; i < (size_t)n; ++i)
                if (!(*c)[i].is_string())
                    sky::LoadContext::refuse(file, at, "HeadToHeadRace.aiCars[" + std::to_string(i) + "]", "an opponent needs a car template");
        const nlohmann::json* first = nullptr;
        if (auto ch = o.find("children"); ch != o.end() && ch->is_array() && !ch->empty()) first = &(*ch)[0];
        const nlohmann::json* route = first ? componentOf(*first, "RaceRoute") : nullptr;
        // Covers both a race without children and a first child without a RaceRoute. As the
        // refusal throws, `first` and `route` can be dereferenced from here on.
        if (!route)
            sky::LoadContext::refuse(file, at, "children", "the race's first child is the route the opponents follow; it needs a RaceRoute");
        const std::string routeAt = at + "/" + first->value("name", "GameObject");
        const nlohmann::json& rf = fieldsOf(*route);
        if (listSize(rf, "points") < 2) sky::LoadContext::refuse(file, routeAt, "RaceRoute.points", "a route needs at least two points");
        auto pace = rf.find("pace");
        // Exactly three numbers above 0 pass. One that is zero, negative or not a number clears
        // the flag, and && keeps get<double>() from running on a non-number.
        bool paced = pace != rf.end() && pace->is_array() && pace->size() == 3;
        if (paced)
            for (const auto& v : *pace) paced = paced && v.is_number() && v.get<double>() > 0;
        if (!paced) sky::LoadContext::refuse(file, routeAt, "RaceRoute.pace", "a route needs three paces above 0 (m/s at tiers 0, 1, 2)");
        // Looked for on the template's top object only, which is why `root` is passed down the
        // recursion unchanged.
        if (!componentOf(root, "RaceCourse"))
            sky::LoadContext::refuse(file, root.value("name", "GameObject"), "components",
                   "a course with a race needs a RaceCourse next to its LevelManager (it starts and ends the race)");
    }
    if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
        for (const auto& child : *ch)
            if (child.is_object()) checkRace(child, at, root, file);
}

void checkManager(const MissionManager& m, const std::string& file) {
    const std::string path = m.gameObject().path();
    if (m.difficulity.size() < 3)
        sky::LoadContext::refuse(file, path, "MissionManager.difficulity",
               "three difficulty names are needed (tiers 0 to 2), found " + std::to_string(m.difficulity.size()));
    for (size_t i = 0; i < m.mission_.size(); ++i) {
        const Missions& mission = m.mission_[i];
        const std::string at = "MissionManager.mission_[" + std::to_string(i) + "]";
        // The cast turns a negative type into a huge index, so the three size tests below catch
        // both ends of the range.
        const size_t type = (size_t)mission.missionType;
        const std::string typeText = std::to_string(mission.missionType);
        if (type >= m.missionTypes.size())
            sky::LoadContext::refuse(file, path, at + ".missionType", "mission type " + typeText + " has no title in missionTypes");
        if (type >= m.missionThumbnail.size())
            sky::LoadContext::refuse(file, path, at + ".missionType", "mission type " + typeText + " has no thumbnail in missionThumbnail");
        if (type >= m.objectivePanel_TargetThumbs.size())
            sky::LoadContext::refuse(file, path, at + ".missionType",
                   "mission type " + typeText + " has no target icon in objectivePanel_TargetThumbs");
        const sky::Template* tpl = mission.missionTemplate.get();
        if (!tpl) sky::LoadContext::refuse(file, path, at + ".missionTemplate", "a mission needs a course template");
        const nlohmann::json* lm = levelManagerIn(tpl->root());
        if (!lm) sky::LoadContext::refuse(file, path, at + ".missionTemplate", "the course template " + tpl->file() + " has no LevelManager");
        // A LevelManager without fields, or without a ringPosition array, counts as having 0
        // rings. MissionManager places the car on ring 0 facing ring 1 and shows the ring count
        // less one as the target.
        size_t rings = 0;
        if (auto f = lm->find("fields"); f != lm->end())
            if (auto r = f->find("ringPosition"); r != f->end() && r->is_array()) rings = r->size();
        if (rings < 2)
            sky::LoadContext::refuse(file, path, at + ".missionTemplate",
                   "the course template " + tpl->file() + " lists " + std::to_string(rings) +
                       " ring positions; a course needs at least two (the start and a ring)");
        checkRace(tpl->root(), "", tpl->root(), tpl->file());
    }
    // Direct children only; one without a StartMission is not a marker and may have any name.
    for (size_t i = 0; i < m.gameObject().childCount(); ++i) {
        const sky::GameObject* marker = m.gameObject().child(i);
        if (!marker->getComponent<StartMission>()) continue;
        int index = StartMission::missionIndexOf(marker->name());
        if (index < 0)
            sky::LoadContext::refuse(file, marker->path(), "name", "a marker is named by its mission index (\"0\", \"1\", ...)");
        // Negative indices were refused above, so this tests the upper end alone: with 4 missions,
        // a marker named "4" is refused.
        if (index >= (int)m.mission_.size())
            sky::LoadContext::refuse(file, marker->path(), "name",
                   "there is no mission " + std::to_string(index) + " (the list holds " +
                       std::to_string(m.mission_.size()) + ")");
    }
}

}  // namespace

void checkMissionContent(sky::Scene& scene) {
    for (const auto& root : scene.roots())
        for (const MissionManager* m : root->getComponentsInChildren<MissionManager>(true)) checkManager(*m, scene.file());
}

namespace {
// Every scene is checked as it loads; broken content stops the program with the error.
const bool registered = [] {
    // Runs while the program's static objects are initialised, so no other code has to call it.
    // The listener list must therefore be usable that early.
    sky::SceneManager::addSceneLoadedListener(checkMissionContent);
    return true;
}();
}  // namespace

}  // namespace stunts
