/*
 * Checks how the ad settings are read from JSON, through two entry points that treat errors
 * differently. AdsSettings::parse() throws a ContentError naming the file and the key, while
 * loadFile() logs the problem and returns the defaults, so a bad file does not stop the game. The
 * shipped file is parsed as well, which turns a mistake in it into a test failure.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Serialization.h"
#include "engine/sdk/ads/AdsSettings.h"
#include "support/TestSupport.h"

namespace {

using sky::AdsSettings;

TEST(AdsSettings, TheShippedFileIsValidAndNamesTwoTestDevices) {
    std::ifstream in(std::filesystem::path(SKYWAY_ASSETS_DIR) / "sdk" / "ads.json");
    std::stringstream text;
    text << in.rdbuf();
    AdsSettings s;
    // Goes through parse() because loadFile() would hide a broken file behind the defaults.
    ASSERT_NO_THROW(s = AdsSettings::parse(text.str(), "ads.json"));
    EXPECT_EQ(s.testDevices.size(), 2u);
    EXPECT_GT(s.countdownSeconds, 0);
}

TEST(AdsSettings, ReadsEveryKey) {
    // Gives every setting in one text. The 0 for initialiseLatency is also a limit: latencies may
    // be 0, the countdown may not.
    AdsSettings s = AdsSettings::parse(R"({"initialiseLatency": 0, "loadLatency": 2.5, "countdownSeconds": 3,
        "loads": "fail", "failureMessage": "Network error", "reward": {"amount": 2.5, "type": "coins"},
        "testDevices": ["0123456789ABCDEF0123456789ABCDEF"]})");
    EXPECT_EQ(s.initialiseLatency, 0);
    EXPECT_EQ(s.loadLatency, 2.5);
    EXPECT_EQ(s.countdownSeconds, 3);
    EXPECT_TRUE(s.loadsFail);
    EXPECT_EQ(s.failureMessage, "Network error");
    EXPECT_EQ(s.reward.amount, 2.5);
    EXPECT_EQ(s.reward.type, "coins");
    EXPECT_EQ(s.testDevices, std::vector<std::string>{"0123456789ABCDEF0123456789ABCDEF"});
}

TEST(AdsSettings, BadValuesAreRefusedNamingTheFileAndTheKey) {
    struct Case {
        const char* text;
        // Only a part of the message has to match, so an entry may leave off its end, such as the
        // value that was found.
        const char* mentions;
    };
    // Misspelt keys are refused and not skipped: "testDevice" would otherwise quietly leave the
    // list of devices empty. In the case with two devices the first is valid and the second
    // differs only in its lower-case letters, so the error must point to index 1, counted from
    // zero.
    const Case cases[] = {
        {R"({"loadLatency": -1})", "ads.json: loadLatency: expected a number of seconds, 0 or more, got -1"},
        {R"({"initialiseLatency": "soon"})", "ads.json: initialiseLatency: expected a number"},
        {R"({"countdownSeconds": 0})", "ads.json: countdownSeconds: expected a number of seconds, more than 0"},
        {R"({"loads": "sometimes"})", "ads.json: loads: expected \"fail\" or \"succeed\", got \"sometimes\""},
        {R"({"reward": {"amount": -3}})", "ads.json: reward.amount: expected a number, 0 or more"},
        {R"({"reward": {"kind": "x"}})", "ads.json: reward.kind: unknown key"},
        {R"({"testDevices": ["0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdef"]})",
         "ads.json: testDevices[1]: expected a device id of 32 upper-case hexadecimal digits"},
        {R"({"testDevices": ["ABC"]})", "ads.json: testDevices[0]: expected a device id"},
        {R"({"testDevice": []})", "ads.json: testDevice: unknown key"},
        {R"([1, 2])", "ads.json: expected an object"},
        {R"({"loads": )", "ads.json: not valid JSON: parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            AdsSettings::parse(c.text, "ads.json");
            // Reached only when parse() returned without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const sky::ContentError& e) {
            // An exception of another type is not caught here and fails the test too.
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(AdsSettings, AMissingOrBrokenFileGivesTheDefaultsWithALogLine) {
    sky::Log::setEcho(false);
    skytest::TempDir dir;
    // The directory is new and has no such file yet.
    AdsSettings missing = AdsSettings::loadFile(dir.path() / "ads.json");
    EXPECT_EQ(missing.loadLatency, AdsSettings{}.loadLatency);
    EXPECT_TRUE(sky::Log::contains("not found; using the defaults"));
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before it is loaded.
    std::ofstream(dir.path() / "broken.json") << R"({"loads": "never"})";
    AdsSettings broken = AdsSettings::loadFile(dir.path() / "broken.json");
    // One bad value gives up the whole file for the defaults, and by default loads succeed.
    EXPECT_FALSE(broken.loadsFail);
    EXPECT_TRUE(sky::Log::contains("broken.json: loads: expected \"fail\" or \"succeed\", got \"never\"; using the defaults"));
}

}  // namespace
