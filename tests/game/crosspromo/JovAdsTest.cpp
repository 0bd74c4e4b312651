// JOV_Ads: the ten remote values and this game's store link copied into the store in
// order, before the ads object starts; "Initiilzed" 0 waits for the chain, 1 copies at
// once; offline launches fall back on the cache; values from the server are checked.
#include <gtest/gtest.h>

#include "PromoTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/sdk/Platform.h"
#include "game/crosspromo/JOV_Ads.h"
#include "game/crosspromo/JOV_Lib/JOV_Ads.h"
#include "game/state/Prefs.h"

using namespace stunts;
using json = nlohmann::json;

namespace {

// Checks how JOV_Ads moves remote ad values into Prefs and only then activates the ads object,
// which launchWithAds creates inactive. The values come either from this launch's download chain
// or from the cache file of an earlier one, and the "Initiilzed" flag and that file decide which.
// Tests therefore set up Prefs, cache and server answers before launching, then use
// ads->activeSelf() as the sign that copying is over. Log lines serve as the record of the order
// of writes.
const std::string kRemotePath = "/wp-content/appsremotesettings/Skyway_Stunts.txt";

class JovAdsTest : public promotest::PromoFixture {
protected:
    sky::GameObject* ads = nullptr;

    // The ads object is switched off before anything launches, so a later active state can only
    // come from JOV_Ads. The component sits on the same object as JOV_Settings, and adsManager is
    // filled in before the test runs its next frame.
    JOV_Ads* launchWithAds() {
        ads = sky::createGameObject("Ads");
        ads->setActive(false);
        JOV_Lib::JOV_Settings* settings = launch();
        auto* jov = settings->gameObject().addComponent<JOV_Ads>();
        jov->adsManager = ads;
        return jov;
    }
    // Replaces the remote settings answer, so it belongs after serveCatalogue and before the
    // launch.
    void serveRemote(const json& remote) { server.set(kRemotePath, {200, remote.dump()}); }
    // Gives the index of the first log line containing the text, so two results can be compared as
    // points in time; npos means no such line.
    static size_t firstLine(const std::string& text) {
        const auto lines = sky::Log::lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return i;
        return std::string::npos;
    }
    // Fills two ad values and leaves the others empty. The rewarded value is the caller's, so a
    // test can recognise it later in Prefs.
    JOV_Lib::JOV_Data cached(const std::string& rewarded) {
        JOV_Lib::JOV_Data data;
        data.remoteSettings_JOV.mediationGPRewarded = rewarded;
        data.remoteSettings_JOV.mediationGPInterstitial = "cached-interstitial";
        addSelf(data);
        return data;
    }
    // The name has to equal the game's own name, since the rate link is looked up by it in the
    // apps list.
    static void addSelf(JOV_Lib::JOV_Data& data) {
        JOV_Lib::AppData_Struct self;
        self.name = "Skyway Stunts";
        self.playStoreLink = "https://play.store.test/store/apps/details?id=com.example.self";
        data.appsList.gameList.push_back(self);
    }
};

TEST_F(JovAdsTest, AFirstLaunchWaitsForTheChainThenCopiesTheTenValuesInOrderBeforeTheAdsStart) {
    promotest::serveCatalogue(server, "Skyway Stunts");
    serveRemote({{"videoAdsIOS", "ios-video"},          {"videoAdsGP", "gp-video"},
                 {"mediationIOSAppID", "ios-app"},      {"mediationIOSInterstitial", "ios-inter"},
                 {"mediationIOSRewarded", "ios-reward"}, {"mediationIOSBanner", ""},
                 {"mediationGPAppID", "gp-app"},        {"mediationGPInterstitial", "gp-inter"},
                 {"mediationGPRewarded", "gp-reward"},  {"mediationGPBanner", "gp-banner"},
                 {"creativeGroup", "racers"}});
    // Seeds a value that the empty mediationIOSBanner must overwrite: "old" becomes "", it is not
    // kept.
    Prefs::setString("IosBanner", "old");
    JOV_Ads* jov = launchWithAds();
    // Two frames are too few for three downloads, so this catches a component that starts the ads
    // without waiting.
    engine->frames(2);
    EXPECT_FALSE(ads->activeSelf());
    EXPECT_EQ(Prefs::getInt("Initiilzed", 0), 0);

    // Activation comes after the copying, so once it is seen the stored values below can be read
    // without further waiting.
    ASSERT_TRUE(runUntil([&] { return ads->activeSelf(); }));
    EXPECT_EQ(Prefs::getInt("Initiilzed", 0), 1);
    // Listed in the order in which the values must be written. The keys mix the spellings
    // "Andriod" and "Android" and must match the stored ones letter for letter.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"AndriodAppId", "gp-app"},           {"IosAppId", "ios-app"},
        {"AndriodBanner", "gp-banner"},       {"IosBanner", ""},  // an empty remote value is copied as empty
        {"AndriodInterstitial", "gp-inter"},  {"IosInterstitial", "ios-inter"},
        {"AndroidRewarded", "gp-reward"},     {"IosRewarded", "ios-reward"},
        {"Andriod_UAds", "gp-video"},         {"Ios_UAds", "ios-video"}};
    size_t previous = 0;
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        // The default "missing" tells a key that was never written from one stored as an empty
        // string, which matters for IosBanner.
        EXPECT_EQ(Prefs::getString(key, "missing"), value);
        const size_t at = firstLine(std::string("JOV stored ") + key);
        ASSERT_NE(at, std::string::npos);
        EXPECT_GE(at, previous);
        previous = at;
    }
    EXPECT_LT(previous, firstLine("JOV: ads object activated"));
    EXPECT_EQ(Prefs::getString("RateURL", ""), "https://play.store.test/store/apps/details?id=com.example.self");
    EXPECT_TRUE(sky::Log::contains("Rate Link https://play.store.test/store/apps/details?id=com.example.self"));
    EXPECT_EQ(jov->remote_set_.mediationGPRewarded, "gp-reward");

    // Harbor Rush is the first game of the promotion list once this game is taken out.
    EXPECT_EQ(jov->NewGameLink(), "https://play.store.test/store/apps/details?id=com.example.harbor");
    jov->ShowNewGameAd();
    ASSERT_EQ(sky::Platform::openedUrls().size(), 1u);
    EXPECT_EQ(sky::Platform::openedUrls()[0], "https://play.store.test/store/apps/details?id=com.example.harbor");
}

TEST_F(JovAdsTest, ALaterLaunchCopiesTheEarlierCacheAtOnce) {
    // JOV_Lib::JOV_Ads writes the cache file and is a different class from the JOV_Ads component
    // under test. It returns an error text, empty on success.
    ASSERT_EQ(JOV_Lib::JOV_Ads::SaveJOV_DataFile(cached("cached-rewarded")), "");
    Prefs::setInt("Initiilzed", 1);
    // The final true makes the answer hang, so whatever reaches Prefs within one frame must come
    // from the cache.
    server.set(kRemotePath, {200, "{}", "text/plain", std::chrono::milliseconds(0), true});  // never answers
    launchWithAds();
    engine->frames(1);
    EXPECT_TRUE(ads->activeSelf());
    EXPECT_EQ(Prefs::getString("AndroidRewarded", ""), "cached-rewarded");
    EXPECT_EQ(Prefs::getString("AndriodInterstitial", ""), "cached-interstitial");
}

TEST_F(JovAdsTest, ALaterLaunchWithoutAnyCacheKeepsTheStoredValues) {
    // The flag claims an earlier copy but there is no cache file. The ads must still start, and
    // the stored values must not be replaced by empty ones.
    Prefs::setInt("Initiilzed", 1);
    Prefs::setString("AndroidRewarded", "kept");
    Prefs::setString("RateURL", "https://play.store.test/store/apps/details?id=kept");
    server.set(kRemotePath, {200, "{}", "text/plain", std::chrono::milliseconds(0), true});
    launchWithAds();
    engine->frames(1);
    EXPECT_TRUE(ads->activeSelf());
    EXPECT_EQ(Prefs::getString("AndroidRewarded", ""), "kept");
    EXPECT_EQ(Prefs::getString("RateURL", ""), "https://play.store.test/store/apps/details?id=kept");
}

// A cache file with the flag never stored (a store reset, or a launch that ended between
// the two): the file proves a complete download, so it serves at once, without waiting
// for a server that is down.
TEST_F(JovAdsTest, ACacheFileServesAtOnceEvenWithoutTheFlag) {
    ASSERT_EQ(JOV_Lib::JOV_Ads::SaveJOV_DataFile(cached("cached-rewarded")), "");
    server.set(kRemotePath, {503, "down"});
    JOV_Ads* jov = launchWithAds();
    engine->frames(1);
    EXPECT_TRUE(ads->activeSelf());
    // Records that the copy was made from the file, which is what keeps this launch's chain from
    // copying a second time.
    EXPECT_TRUE(jov->servedFromCache);
    EXPECT_EQ(Prefs::getString("AndroidRewarded", ""), "cached-rewarded");
    EXPECT_EQ(Prefs::getString("RateURL", ""), "https://play.store.test/store/apps/details?id=com.example.self");
    // This launch's chain does not copy again over what the ads already use.
    runFor(1);
    EXPECT_EQ(Prefs::getString("AndroidRewarded", ""), "cached-rewarded");
}

TEST_F(JovAdsTest, ValuesThatAreNotIdsOrWebLinksAreNotStored) {
    promotest::serveCatalogue(server, "Skyway Stunts");
    // A 5000-character value is refused as an id, while its neighbour "gp-inter" goes through:
    // values are judged one by one.
    serveRemote({{"mediationGPRewarded", std::string(5000, 'x')}, {"mediationGPInterstitial", "gp-inter"},
                 {"creativeGroup", "racers"}});
    // The additional pair of braces makes gameList an array holding one object; with one pair
    // fewer, nlohmann::json would build the object itself.
    json list = {{"gameList",
                  {{{"name", "Skyway Stunts"}, {"playStoreLink", "javascript:alert(1)"}, {"imageUrls", json::array()}}}}};
    server.set("/wp-content/AppsList.txt", {200, list.dump()});
    launchWithAds();
    ASSERT_TRUE(runUntil([&] { return ads->activeSelf(); }));
    // A refused value is written as an empty string rather than skipped; a skipped key would read
    // as "missing". The ads object starts all the same.
    EXPECT_EQ(Prefs::getString("AndroidRewarded", "missing"), "");
    EXPECT_EQ(Prefs::getString("AndriodInterstitial", ""), "gp-inter");
    EXPECT_EQ(Prefs::getString("RateURL", "missing"), "");
}

}  // namespace
