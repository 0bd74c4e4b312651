#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/ads/AdsSettings.h"
#include "support/TestSupport.h"

namespace {

using sky::AdsSettings;

TEST(AdsSettings, TheShippedFileIsValidAndNamesTwoTestDevices) {
    std::ifstream in(std::filesystem::path(SKYWAY_ASSETS_DIR) / "sdk" / "ads.json");
    std::stringstream text;
    text << in.rdbuf();
    AdsSettings s;
    std::string error;
    ASSERT_TRUE(AdsSettings::parse(text.str(), s, error)) << error;
    EXPECT_EQ(s.testDevices.size(), 2u);
    EXPECT_GT(s.countdownSeconds, 0);
}

TEST(AdsSettings, ReadsEveryKey) {
    AdsSettings s;
    std::string error;
    ASSERT_TRUE(AdsSettings::parse(R"({"initialiseLatency": 0, "loadLatency": 2.5, "countdownSeconds": 3,
        "loads": "fail", "failureMessage": "Network error", "reward": {"amount": 2.5, "type": "coins"},
        "testDevices": ["0123456789ABCDEF0123456789ABCDEF"]})",
                                   s, error))
        << error;
    EXPECT_EQ(s.initialiseLatency, 0);
    EXPECT_EQ(s.loadLatency, 2.5);
    EXPECT_EQ(s.countdownSeconds, 3);
    EXPECT_TRUE(s.loadsFail);
    EXPECT_EQ(s.failureMessage, "Network error");
    EXPECT_EQ(s.reward.amount, 2.5);
    EXPECT_EQ(s.reward.type, "coins");
    EXPECT_EQ(s.testDevices, std::vector<std::string>{"0123456789ABCDEF0123456789ABCDEF"});
}

TEST(AdsSettings, BadValuesAreRefusedWithTheKeyNamedAndChangeNothing) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"loadLatency": -1})", "loadLatency"},
        {R"({"initialiseLatency": "soon"})", "initialiseLatency"},
        {R"({"countdownSeconds": 0})", "countdownSeconds"},
        {R"({"loads": "sometimes"})", "loads"},
        {R"({"reward": {"amount": -3}})", "reward.amount"},
        {R"({"reward": {"kind": "x"}})", "kind"},
        {R"({"testDevices": ["0123456789abcdef0123456789abcdef"]})", "testDevices"},
        {R"({"testDevices": ["ABC"]})", "testDevices"},
        {R"({"testDevice": []})", "testDevice"},
        {R"([1, 2])", "object"},
        {R"({"loads": )", "parse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AdsSettings s;
        s.loadLatency = 42;
        std::string error;
        EXPECT_FALSE(AdsSettings::parse(c.text, s, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(s.loadLatency, 42);
    }
}

TEST(AdsSettings, AMissingOrBrokenFileGivesTheDefaultsWithALogLine) {
    sky::Log::setEcho(false);
    skytest::TempDir dir;
    AdsSettings missing = AdsSettings::loadFile(dir.path() / "ads.json");
    EXPECT_EQ(missing.loadLatency, AdsSettings{}.loadLatency);
    EXPECT_TRUE(sky::Log::contains("not found; using the defaults"));
    std::ofstream(dir.path() / "broken.json") << R"({"loads": "never"})";
    AdsSettings broken = AdsSettings::loadFile(dir.path() / "broken.json");
    EXPECT_FALSE(broken.loadsFail);
    EXPECT_TRUE(sky::Log::contains("\"loads\" must be \"succeed\" or \"fail\"; using the defaults"));
}

}  // namespace
