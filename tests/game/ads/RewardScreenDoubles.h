#pragma once
// A stand-in for the level HUD that grants rewards, registered under the screen's class
// name so the dispatch finds it the way it finds the real one; when the real
// CanvasManager_ lands, it goes and the tests use that. The menu's grants are read from
// the store the real MainMenu writes to.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace adstest {

// Every call the HUD received, as "CanvasManager_.RewardPlayer".
std::vector<std::string>& screenCalls();
// The HUD's calls, then one "MainMenu.AdReward_Coins" per 5000 stored coins and one
// "MainMenu.AdReward_Gem" per stored gem.
std::vector<std::string> grants();
void clearGrants();

class CanvasManager_ : public sky::Component {
    SKY_TYPE(CanvasManager_, sky::Component)
public:
    void RewardPlayer() { screenCalls().push_back("CanvasManager_.RewardPlayer"); }
    void DoNotRewardPlayer() { screenCalls().push_back("CanvasManager_.DoNotRewardPlayer"); }
};

}  // namespace adstest
