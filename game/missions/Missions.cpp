/*
 * Binds the fields of a mission record to their names in the scene data and checks the few whose
 * range matters.
 */
#include "game/missions/Missions.h"

#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

namespace stunts {

void Missions::reflect(sky::RecordBuilder<Missions>& r) {
    r.field("missionName", &Missions::missionName);
    // A check answers with an empty text to accept the value, or with what was expected to refuse
    // it. Type 0 passes, -1 does not.
    r.field("missionType", &Missions::missionType, [](int t) { return t >= 0 ? "" : std::string("a type index, 0 or more"); });
    r.field("missionTemplate", &Missions::missionTemplate).required();
    r.field("spawnPoints", &Missions::spawnPoints);
    r.field("discription", &Missions::discription);
    r.field("time", &Missions::time, [](float s) { return s >= 0 ? "" : std::string("a number of seconds, 0 or more"); });
    r.field("target", &Missions::target);
    r.field("reward", &Missions::reward, [](int c) { return c >= 0 ? "" : std::string("a reward, 0 or more"); });
    r.field("statement_", &Missions::statement_);
    r.field("isUnlocked", &Missions::isUnlocked);
    r.field("isTimeBounded", &Missions::isTimeBounded);
}

}  // namespace stunts
