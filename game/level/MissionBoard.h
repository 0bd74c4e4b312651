#pragma once
// The free-roam mission list as the level HUD reads it for the payout. The mission
// manager (one folder up in missions/) implements it, so the HUD never includes missions/.
#include <string>

#include "engine/core/Ref.h"

namespace sky {
class Component;
}

namespace stunts {

// What the payout of a won mission needs from its record.
struct MissionTerms {
    int missionType = 0;
    int reward = 0;
    int target = 0;
};

class MissionBoard {
public:
    // The board behind a handle; null when the handle is empty or holds no board.
    static MissionBoard* of(const sky::Ref<sky::Component>& board);

    virtual int currentMissionIndex() const = 0;
    virtual MissionTerms currentMission() const = 0;
    virtual std::string difficultyName(int tier) const = 0;

    static constexpr int kMissionTypeDestruction = 0;
    static constexpr int kMissionTypeTimeTrial = 1;
    static constexpr int kMissionTypeRace = 3;
    static constexpr int kMissionTypeStunt = 8;
    static constexpr int kTopTier = 2;

    // The stored difficulty tier of mission i: "Mission" + i, 0 to 2.
    static std::string tierKey(int missionIndex) { return "Mission" + std::to_string(missionIndex); }
    static int tier(int missionIndex);

protected:
    ~MissionBoard() = default;
};

}  // namespace stunts
