#include "RewardScreenDoubles.h"

#include "engine/core/Reflect.h"

namespace adstest {

std::vector<std::string>& screenCalls() {
    static std::vector<std::string> calls;
    return calls;
}

SKY_REGISTER(CanvasManager_) {
    t.method("RewardPlayer", &CanvasManager_::RewardPlayer);
    t.method("DoNotRewardPlayer", &CanvasManager_::DoNotRewardPlayer);
}

SKY_REGISTER(MainMenu) {
    t.method("AdReward_Coins", &MainMenu::AdReward_Coins);
    t.method("AdReward_Gem", &MainMenu::AdReward_Gem);
}

}  // namespace adstest
