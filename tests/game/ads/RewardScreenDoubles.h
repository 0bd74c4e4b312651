#pragma once
// Stand-ins for the two screens that grant rewards. The level HUD's stand-in is the real
// CanvasManager_ with its two handlers recorded, so the dispatch finds it as it finds the
// HUD; the menu's is registered under the menu's class name until the real MainMenu lands.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/level/CanvasManager_.h"

namespace adstest {

// Every call a screen received, as "CanvasManager_.RewardPlayer".
std::vector<std::string>& screenCalls();

class CanvasManagerProbe : public ::CanvasManager_ {
    SKY_TYPE(CanvasManagerProbe, ::CanvasManager_)
public:
    void RewardPlayer() override { screenCalls().push_back("CanvasManager_.RewardPlayer"); }
    void DoNotRewardPlayer() override { screenCalls().push_back("CanvasManager_.DoNotRewardPlayer"); }
};

class MainMenu : public sky::Component {
    SKY_TYPE(MainMenu, sky::Component)
public:
    void AdReward_Coins() { screenCalls().push_back("MainMenu.AdReward_Coins"); }
    void AdReward_Gem() { screenCalls().push_back("MainMenu.AdReward_Gem"); }
};

}  // namespace adstest
