#pragma once
// One free-roam mission as set on the scene: its course template, where the course goes,
// its type, texts, base time, target and reward. Index in MissionManager::mission_ =
// mission index = the marker's name.
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace sky {
class Template;
class Transform;
template <class R>
class RecordBuilder;
}  // namespace sky

namespace stunts {

struct Missions {
    std::string missionName;
    int missionType = 0;
    std::shared_ptr<sky::Template> missionTemplate;
    sky::Ref<sky::Transform> spawnPoints;
    std::string discription;
    float time = 0;
    int target = 0;
    int reward = 0;
    std::string statement_;
    bool isUnlocked = false;
    bool isTimeBounded = false;

    static void reflect(sky::RecordBuilder<Missions>& r);
};

}  // namespace stunts
