// The remote-settings fixtures in assets/remote, fetched the way the game fetches
// them: through the folder server and the HTTP client, at the addresses the
// cross-promotion module builds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "NetTestSupport.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LocalFileServer.h"

namespace {

using ordered_json = nlohmann::ordered_json;

class RemoteFixturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Log::setEcho(false);
        // A fatal failure here makes gtest skip the test body, so the tests can count on a running
        // server.
        ASSERT_TRUE(server.start()) << server.error();
    }

    // Uses EXPECT because the ASSERT macros return without a value and so need a void function.
    // The parser is told not to throw: bad JSON gives a discarded value, which the last check
    // reports.
    ordered_json fetchJson(const std::string& url) {
        auto request = client.getText(url);
        EXPECT_TRUE(nettest::waitDone(client, *request)) << url;
        EXPECT_TRUE(request->ok()) << url << ": " << request->error();
        auto json = ordered_json::parse(request->text(), nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << url;
        return json;
    }

    static std::vector<std::string> strings(const ordered_json& list) {
        EXPECT_TRUE(list.is_array());
        std::vector<std::string> out;
        for (const auto& item : list) {
            EXPECT_TRUE(item.is_string());
            // Items of another type are reported and left out, since reading them as a string
            // would throw.
            if (item.is_string()) out.push_back(item.get<std::string>());
        }
        return out;
    }

    // Declared before the client and therefore destroyed after it, so the server is still there
    // while the client shuts down.
    sky::LocalFileServer server{std::string(SKYWAY_ASSETS_DIR) + "/remote"};
    sky::HttpClient client;
};

TEST_F(RemoteFixturesTest, SettingsGroupsAndCatalogueMatchTheAddressesTheGameBuilds) {
    const std::string base = server.baseUrl();
    const ordered_json settings = fetchJson(base + "wp-content/appsremotesettings/Skyway_Stunts.txt");
    const std::vector<std::string> keys = {
        "videoAdsIOS", "videoAdsGP", "mediationIOSAppID", "mediationIOSInterstitial", "mediationIOSRewarded",
        "mediationIOSBanner", "mediationIOSNative", "mediationGPAppID", "mediationGPInterstitial",
        "mediationGPRewarded", "mediationGPBanner", "mediationGPNative", "creativeGroup"};
    std::vector<std::string> seen;
    for (const auto& [key, value] : settings.items()) {
        seen.push_back(key);
        EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty()) << key;
    }
    // ordered_json keeps the keys in file order, so this compares order as well as names, and an
    // extra or missing key fails too.
    EXPECT_EQ(seen, keys);

    // A set, because one game may be named for both platforms and in both creative files.
    std::set<std::string> targeted;
    const std::string group = settings.value("creativeGroup", "");
    // Checks the group that the settings name as well as the shared all_games file; each must hold
    // exactly two entries, the lists for the two platforms.
    for (const std::string& name : {group, std::string("all_games")}) {
        const ordered_json creatives = fetchJson(base + "wp-content/creatives/" + name + ".txt");
        ASSERT_EQ(creatives.size(), 2u) << name;
        for (const char* platform : {"appNames_GP", "appNames_IOS"})
            for (const auto& game : strings(creatives[platform])) targeted.insert(game);
    }

    const ordered_json catalogue = fetchJson(base + "wp-content/AppsList.txt");
    ASSERT_TRUE(catalogue.contains("gameList"));
    std::set<std::string> listed;
    for (const auto& game : catalogue["gameList"]) {
        const std::string name = game.value("name", "");
        listed.insert(name);
        const std::string play = game.value("playStoreLink", "");
        EXPECT_EQ(play.rfind("https://play.store.test/store/apps/details?id=", 0), 0u) << play;
        EXPECT_EQ(play.substr(play.size() - 6), "&hl=en") << play;
        EXPECT_EQ(game.value("appStoreLink", "").rfind("https://apps.store.test/app/", 0), 0u) << name;
        const auto images = strings(game["imageUrls"]);
        EXPECT_FALSE(images.empty()) << name;
        for (const auto& url : images) {
            // The port is known only once the server runs, so a matching prefix shows that the
            // server filled its own address into the catalogue. The download that follows proves
            // that the icon behind it exists and decodes.
            EXPECT_EQ(url.rfind(base, 0), 0u) << url << " must point back at the fixture server";
            auto icon = client.getImage(url);
            ASSERT_TRUE(nettest::waitDone(client, *icon)) << url;
            ASSERT_TRUE(icon->ok()) << url << ": " << icon->error();
            EXPECT_EQ(icon->image().width, 128) << url;
            EXPECT_EQ(icon->image().height, 128) << url;
        }
    }
    EXPECT_TRUE(listed.count("Skyway Stunts")) << "the game's own entry gives its rating link";
    // Checked in one direction only: a targeted game needs a catalogue entry, but a listed game
    // need not be targeted.
    for (const auto& name : targeted) EXPECT_TRUE(listed.count(name)) << name << " has no catalogue entry";
}

}  // namespace
