#pragma once
// A stand-in for the level HUD that grants rewards: the real CanvasManager_ with its two
// handlers recorded, so the dispatch finds it as it finds the HUD. The menu's grants are
// read from the store the real MainMenu writes to.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/level/CanvasManager_.h"

namespace adstest {

using namespace stunts;

// Every call the HUD received, as "CanvasManager_.RewardPlayer".
std::vector<std::string>& screenCalls();
// The HUD's calls, then one "MainMenu.AdReward_Coins" per 5000 stored coins and one
// "MainMenu.AdReward_Gem" per stored gem.
std::vector<std::string> grants();
void clearGrants();

class CanvasManagerProbe : public stunts::CanvasManager_ {
    SKY_TYPE(CanvasManagerProbe, stunts::CanvasManager_)
public:
    void RewardPlayer() override { screenCalls().push_back("CanvasManager_.RewardPlayer"); }
    void DoNotRewardPlayer() override { screenCalls().push_back("CanvasManager_.DoNotRewardPlayer"); }
};

}  // namespace adstest
