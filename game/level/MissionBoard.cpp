/*
 * Finds the mission board behind a component handle and reads stored difficulty tiers, with 0 as
 * the default.
 */
#include "game/level/MissionBoard.h"

#include "engine/core/Component.h"
#include "game/state/Prefs.h"

namespace stunts {

// MissionBoard is not a Component, so the cast goes across to another base of the same object.
MissionBoard* MissionBoard::of(const sky::Ref<sky::Component>& board) { return dynamic_cast<MissionBoard*>(board.get()); }

int MissionBoard::tier(int missionIndex) { return Prefs::getInt(tierKey(missionIndex), 0); }

}  // namespace stunts
