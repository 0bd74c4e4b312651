/*
 * Copies the registered settings into statics in start(), so that code without a reference to this
 * component can read them; a field changed after that does not reach its static until start() runs
 * again.
 */
#include "game/vehicle/StuntManager.h"

#include "engine/core/Reflect.h"

namespace stunts {

SKY_REGISTER(StuntManager) {
    t.field("driftScoreRate", &StuntManager::driftScoreRate);
    t.field("driftConnectDelay", &StuntManager::driftConnectDelay);
    t.field("driftBoostAdd", &StuntManager::driftBoostAdd);
    t.field("jumpScoreRate", &StuntManager::jumpScoreRate);
    t.field("jumpBoostAdd", &StuntManager::jumpBoostAdd);
    t.field("stunts", &StuntManager::stunts);
}

void StuntManager::start() {
    driftScoreRateStatic = driftScoreRate;
    driftConnectDelayStatic = driftConnectDelay;
    driftBoostAddStatic = driftBoostAdd;
    jumpScoreRateStatic = jumpScoreRate;
    jumpBoostAddStatic = jumpBoostAdd;
    stuntsStatic = stunts;
}

}  // namespace stunts
