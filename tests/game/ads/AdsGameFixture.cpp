/*
 * Builds a small headless game around the shipped ads object and moves its clock frame by frame.
 * The constructor prepares the store, the template, two scenes and the ad settings; a test then
 * adds its ids, boots scene 0 and runs time forward. Ids and changed settings belong before the
 * first frame, because the controller reads its ids there. The accessors look the live components
 * up on each call, so they follow objects that are destroyed or rebuilt.
 */
#include "AdsGameFixture.h"

#include <cmath>
#include <fstream>

#include "RewardScreenDoubles.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/sdk/ads/HouseAds.h"
#include "game/ads/AdMediationScript.h"
#include "game/ads/AdRewardManager.h"
#include "game/ads/AdsManager.h"

namespace adstest {

using nlohmann::json;

// The store opens a file in the temporary directory, so data must stay declared before store.
AdsGameTest::AdsGameTest() : store(std::make_unique<sky::KeyValueStore>(data.path() / "prefs.db")) {
    sky::KeyValueStore::setCurrent(store.get());
    std::ifstream in(std::filesystem::path(SKYWAY_ASSETS_DIR) / "resources" / "Ads" / "AdsManager.json");
    engine.writeResource("Ads/AdsManager", json::parse(in));
    engine.writeScene(0, "Boot", {{"objects", json::array({adsObject()})}});
    engine.writeScene(1, "Main Menu", {{"objects", json::array()}});
    sky::AdsSettings s;
    s.initialiseLatency = 0.5;
    s.loadLatency = 1.0;
    s.countdownSeconds = 5.0;
    s.testDevices = {kDeviceOne, kDeviceTwo};
    sky::HouseAds::setSettings(s);
    clearGrants();
}

AdsGameTest::~AdsGameTest() {
    // Time scale and current store are global; both are reset before the members go away, so no
    // later test sees a paused clock or a dangling store.
    sky::Time::setTimeScale(1);
    sky::KeyValueStore::setCurrent(nullptr);
}

json AdsGameTest::adsObject(bool active) { return {{"template", "Ads/AdsManager"}, {"active", active}}; }

void AdsGameTest::setIds(const std::string& rewarded, const std::string& interstitial, const std::string& banner) {
    store->setString("AndroidRewarded", rewarded);
    store->setString("AndriodInterstitial", interstitial);
    store->setString("AndriodBanner", banner);
}

void AdsGameTest::boot() {
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(0));
    engine.frames(1);
}

// Rounds up to whole frames at 60 per second: 2.9 s gives 174. The small subtraction keeps
// floating-point noise from adding a frame.
void AdsGameTest::run(double seconds) { engine.frames((int)std::ceil(seconds * 60 - 1e-9)); }

bool AdsGameTest::waitForRewarded(double limit) {
    for (int i = 0; i < (int)(limit * 60); ++i) {
        if (mediation().HasSRewardedVideo()) return true;
        engine.frames(1);
    }
    // Looks once more, since the last frame may have finished the load.
    return mediation().HasSRewardedVideo();
}

void AdsGameTest::askForVideo(int rewardType) {
    AdRewardManager::RM->rewardType = (RewardType)rewardType;
    AdsManager::instance->ShowRewardedVideo();
}

AdMediationScript& AdsGameTest::mediation() {
    auto* m = sky::GameObject::findObjectOfType<AdMediationScript>();
    if (!m) throw std::runtime_error("no AdMediationScript is active");
    return *m;
}

AdsManager& AdsGameTest::facade() {
    auto* m = sky::GameObject::findObjectOfType<AdsManager>();
    if (!m) throw std::runtime_error("no AdsManager is active");
    return *m;
}

AdRewardManager& AdsGameTest::dispatcher() {
    auto* m = sky::GameObject::findObjectOfType<AdRewardManager>();
    if (!m) throw std::runtime_error("no AdRewardManager is active");
    return *m;
}

}  // namespace adstest
