/*
 * Collects what the reward screens were given: HUD calls from a list shared by all probes, menu
 * grants worked out from the current store.
 */
#include "RewardScreenDoubles.h"

#include "engine/core/Reflect.h"
#include "engine/store/KeyValueStore.h"

namespace adstest {

std::vector<std::string>& screenCalls() {
    static std::vector<std::string> calls;
    return calls;
}

SKY_REGISTER(CanvasManagerProbe) {}

std::vector<std::string> grants() {
    std::vector<std::string> out = screenCalls();
    sky::KeyValueStore* store = sky::KeyValueStore::current();
    if (!store) return out;
    // Integer division drops any remainder, so 12000 coins count as two grants. The amount must
    // match what the menu pays per reward.
    for (int i = 0; i < store->getInt("Coins", 0) / 5000; ++i) out.push_back("MainMenu.AdReward_Coins");
    for (int i = 0; i < store->getInt("Gems", 0); ++i) out.push_back("MainMenu.AdReward_Gem");
    return out;
}

void clearGrants() {
    screenCalls().clear();
    if (sky::KeyValueStore* store = sky::KeyValueStore::current()) {
        store->deleteKey("Coins");
        store->deleteKey("Gems");
    }
}

}  // namespace adstest
