#include "game/missions/MissionContent.h"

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

[[noreturn]] void refuse(const std::string& file, const std::string& object, const std::string& field,
                         const std::string& what) {
    sky::LoadContext ctx;
    ctx.file = file;
    ctx.objectPath = object;
    ctx.fieldName = field;
    ctx.fail(what);
}

// The object of a template tree that carries a LevelManager, or null.
const nlohmann::json* levelManagerIn(const nlohmann::json& o) {
    if (auto c = o.find("components"); c != o.end() && c->is_array())
        for (const auto& comp : *c)
            if (comp.is_object() && comp.value("type", "") == "LevelManager") return &comp;
    if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
        for (const auto& child : *ch)
            if (const nlohmann::json* found = levelManagerIn(child)) return found;
    return nullptr;
}

void checkManager(const MissionManager& m, const std::string& file) {
    const std::string path = m.gameObject().path();
    if (m.difficulity.size() < 3)
        refuse(file, path, "MissionManager.difficulity",
               "three difficulty names are needed (tiers 0 to 2), found " + std::to_string(m.difficulity.size()));
    for (size_t i = 0; i < m.mission_.size(); ++i) {
        const Missions& mission = m.mission_[i];
        const std::string at = "MissionManager.mission_[" + std::to_string(i) + "]";
        const size_t type = (size_t)mission.missionType;
        const std::string typeText = std::to_string(mission.missionType);
        if (type >= m.missionTypes.size())
            refuse(file, path, at + ".missionType", "mission type " + typeText + " has no title in missionTypes");
        if (type >= m.missionThumbnail.size())
            refuse(file, path, at + ".missionType", "mission type " + typeText + " has no thumbnail in missionThumbnail");
        if (type >= m.objectivePanel_TargetThumbs.size())
            refuse(file, path, at + ".missionType",
                   "mission type " + typeText + " has no target icon in objectivePanel_TargetThumbs");
        const sky::Template* tpl = mission.missionTemplate.get();
        if (!tpl) refuse(file, path, at + ".missionTemplate", "a mission needs a course template");
        const nlohmann::json* lm = levelManagerIn(tpl->root());
        if (!lm) refuse(file, path, at + ".missionTemplate", "the course template " + tpl->file() + " has no LevelManager");
        size_t rings = 0;
        if (auto f = lm->find("fields"); f != lm->end())
            if (auto r = f->find("ringPosition"); r != f->end() && r->is_array()) rings = r->size();
        if (rings < 2)
            refuse(file, path, at + ".missionTemplate",
                   "the course template " + tpl->file() + " lists " + std::to_string(rings) +
                       " ring positions; a course needs at least two (the start and a ring)");
    }
    for (size_t i = 0; i < m.gameObject().childCount(); ++i) {
        const sky::GameObject* marker = m.gameObject().child(i);
        if (!marker->getComponent<StartMission>()) continue;
        int index = StartMission::missionIndexOf(marker->name());
        if (index < 0)
            refuse(file, marker->path(), "name", "a marker is named by its mission index (\"0\", \"1\", ...)");
        if (index >= (int)m.mission_.size())
            refuse(file, marker->path(), "name",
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
    sky::SceneManager::addSceneLoadedListener(checkMissionContent);
    return true;
}();
}  // namespace

}  // namespace stunts
