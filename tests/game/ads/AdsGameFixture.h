#pragma once
// A headless game with the shipped ads object: scene 0 holds it (active), scene 1 is an
// empty menu; a fresh store is current; the house ads initialise in 0.5 s, load in 1 s
// and count down 5 s.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "support/TestSupport.h"

namespace stunts {
class AdMediationScript;
class AdsManager;
class AdRewardManager;
}  // namespace stunts

namespace adstest {

using namespace stunts;

inline constexpr const char* kDeviceOne = "0123456789ABCDEF0123456789ABCDEF";
inline constexpr const char* kDeviceTwo = "FEDCBA9876543210FEDCBA9876543210";

class AdsGameTest : public ::testing::Test {
protected:
    AdsGameTest();
    ~AdsGameTest() override;

    // The shipped ads template, as a scene object.
    static nlohmann::json adsObject(bool active = true);
    void setIds(const std::string& rewarded, const std::string& interstitial, const std::string& banner = "");
    // Loads scene 0 and runs its first frame.
    void boot();
    void run(double seconds);
    // Runs until a rewarded ad is loaded; false after `limit` seconds.
    bool waitForRewarded(double limit = 10);
    // Asks for a rewarded video the way a screen does.
    void askForVideo(int rewardType);

    AdMediationScript& mediation();
    AdsManager& facade();
    AdRewardManager& dispatcher();

    skytest::TempDir data;
    std::unique_ptr<sky::KeyValueStore> store;
    skytest::EngineFixture engine;
};

}  // namespace adstest
