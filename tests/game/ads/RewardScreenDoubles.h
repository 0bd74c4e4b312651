#pragma once
// Stand-ins for the two screens that grant rewards, registered under the screens' class
// names so the dispatch finds them the way it finds the real ones. When the real
// CanvasManager_ and MainMenu land, these go and the tests use those.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace adstest {

// Every call a screen received, as "CanvasManager_.RewardPlayer".
std::vector<std::string>& screenCalls();

class CanvasManager_ : public sky::Component {
    SKY_TYPE(CanvasManager_, sky::Component)
public:
    void RewardPlayer() { screenCalls().push_back("CanvasManager_.RewardPlayer"); }
    void DoNotRewardPlayer() { screenCalls().push_back("CanvasManager_.DoNotRewardPlayer"); }
};

class MainMenu : public sky::Component {
    SKY_TYPE(MainMenu, sky::Component)
public:
    void AdReward_Coins() { screenCalls().push_back("MainMenu.AdReward_Coins"); }
    void AdReward_Gem() { screenCalls().push_back("MainMenu.AdReward_Gem"); }
};

}  // namespace adstest
