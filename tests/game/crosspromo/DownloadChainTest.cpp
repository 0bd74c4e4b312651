// The download chain against a real loopback server: the addresses, the strict order,
// every failure row with its exact text, and the cache of an earlier launch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "PromoTestSupport.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "game/crosspromo/JOV_Lib/JOV_Ads.h"

using namespace stunts;

namespace {

namespace fs = std::filesystem;
using JOV_Lib::JOV_Settings;
using promotest::PromoServer;
using promotest::Reply;

// Drives the start-up downloads of JOV_Settings over loopback HTTP and checks what the game is
// left with. The remote settings file comes first because its creativeGroup names the second file;
// the apps list comes last, and only then is the cache file written. A test prepares the server
// before launch(), runs the game until chainEnded, then compares the server's request log with the
// state held in error_, isInitializing and isInitialized. Later launches are played within one
// test, over the same data folder, to show what the cache still provides.
const std::string kRemotePath = "/wp-content/appsremotesettings/Skyway_Stunts.txt";
const std::string kGroupPath = "/wp-content/creatives/racers.txt";
const std::string kListPath = "/wp-content/AppsList.txt";

// Reads in binary so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DownloadChain : public promotest::PromoFixture {};

TEST_F(DownloadChain, NameWithSpacesAndTheThreeFilesStrictlyInOrder) {
    // The file name is the game name with underscores for spaces: "Skyway Stunts Pro" asks for
    // Skyway_Stunts_Pro.txt.
    const std::string remotePath = "/wp-content/appsremotesettings/Skyway_Stunts_Pro.txt";
    writeSettings("Skyway Stunts Pro", server.base());
    promotest::serveCatalogue(server, "Skyway Stunts Pro");
    // Slow answers: a chain that did not wait for each file would overlap them.
    for (const std::string& path : {remotePath, kGroupPath, kListPath}) server.setDelay(path, std::chrono::milliseconds(150));

    JOV_Settings* s = launch();
    EXPECT_FALSE(s->isInitialized);
    // isInitializing is a string with three values in these tests: "none" before the chain has
    // moved, "true" after success and "false" after a failure.
    EXPECT_EQ(s->isInitializing, "none");
    ASSERT_TRUE(runUntil([&] { return chainEnded(*s); }));

    const std::vector<std::string> events = server.events();
    // Icon downloads may follow the chain and add events, so only the first six are compared. The
    // assert must stay ahead of that, since begin() + 6 needs six elements.
    ASSERT_GE(events.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 6),
              (std::vector<std::string>{"start " + remotePath, "end " + remotePath, "start " + kGroupPath,
                                        "end " + kGroupPath, "start " + kListPath, "end " + kListPath}));
    EXPECT_TRUE(s->isInitialized);
    EXPECT_EQ(s->isInitializing, "true");
    // A successful chain leaves the last file's label in error_, so a non-empty error_ alone does
    // not mean failure.
    EXPECT_EQ(s->error_, "AppsList");
    EXPECT_EQ(s->jOV_Data_.remoteSettings_JOV.creativeGroup, "racers");
    EXPECT_EQ(s->jOV_Data_.appsList.gameList.size(), 4u);
    // file_Data_Loaded is the copy that also serves from the cache; after a good download it must
    // match what was downloaded.
    EXPECT_EQ(s->file_Data_Loaded.appsList, s->jOV_Data_.appsList);
    EXPECT_TRUE(fs::exists(data.path() / "JOV_SettingsFile.jov"));
    std::optional<JOV_Lib::RemoteSettings_JOV> remote = s->GetRemoteSettings();
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->mediationGPBanner, "gp-banner");
    EXPECT_EQ(remote->mediationIOSBanner, "");  // missing keys read as ""
}

TEST_F(DownloadChain, NamesFromTheServerStayOnePathSegment) {
    promotest::serveCatalogue(server, "Skyway Stunts");
    // Used raw, this name would climb out of the creatives folder to /private/keys, and the
    // question mark would start a query. Escaped as one segment, it stays a plain, if odd, file
    // name.
    server.set(kRemotePath, {200, R"({"creativeGroup": "../../private/keys?x=1"})"});
    JOV_Settings* s = launch();
    ASSERT_TRUE(runUntil([&] { return chainEnded(*s); }));
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The server decodes the segment again: the name arrives whole, inside the folder.
    EXPECT_EQ(requests[1], "/wp-content/creatives/../../private/keys?x=1.txt");
    // The label and the reason are joined without a separator: "CreativeGroup" + "HTTP 404". The
    // expected texts in the failure table follow the same form.
    EXPECT_EQ(s->error_, "Could not download file: CreativeGroupHTTP 404");
}

TEST_F(DownloadChain, MissingGameNameDownloadsNothing) {
    writeSettings("", server.base());
    JOV_Settings* s = launch();
    // The chain never leaves "none" here, so there is no end to wait for and a fixed stretch of
    // time is run instead.
    runFor(1.0);
    EXPECT_TRUE(sky::Log::contains("Game Name Is missing"));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(s->isInitializing, "none");
}

// One row of the failure table. arrange runs after the whole catalogue is served and before
// launch, so a row only has to break the one thing it is about.
struct FailureCase {
    const char* name;
    std::function<void(PromoServer&, const fs::path& dataDir)> arrange;
    std::string error;  // error_ is exactly this, or starts with it when !exact
    bool exact;
    // Counts the failing file too: a 404 on the second file gives 2. It is 0 when the request
    // never reaches the fixture's server.
    size_t requests;  // the chain stops: nothing is asked after the failing file
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class DownloadFailure : public promotest::PromoFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloadFailure, StopsTheChainWithItsText) {
    const FailureCase& c = GetParam();
    promotest::serveCatalogue(server, "Skyway Stunts");
    // Must come after serveCatalogue, which would otherwise put the broken answer right again.
    c.arrange(server, data.path());

    JOV_Settings* s = launch();
    ASSERT_TRUE(runUntil([&] { return chainEnded(*s); }, std::chrono::seconds(15)));
    // rfind with start 0 can match only at index 0, which makes it a prefix test; whatever the
    // network layer adds after the fixed text is accepted and printed on a mismatch.
    if (c.exact) EXPECT_EQ(s->error_, c.error);
    else EXPECT_EQ(s->error_.rfind(c.error, 0), 0u) << s->error_;
    EXPECT_EQ(s->isInitializing, "false");
    EXPECT_FALSE(s->isInitialized);
    EXPECT_TRUE(sky::Log::contains(s->error_));
    // No retry, no icon loop.
    runFor(7.0);
    // After a good chain the icon loop steps every 3 seconds, so 7 seconds would cover the steps
    // at 3 and 6. An unchanged count rules out both those and a second try.
    EXPECT_EQ(server.requests().size(), c.requests);
    EXPECT_FALSE(fs::exists(data.path() / "JOV_SettingsFile.jov"));
}

// Rows cover a bad status, a dead or silent connection, unusable content and a failed save. "[1,
// 2]" is valid JSON but not an object, so it fails like broken text. The row names become test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, DownloadFailure,
    ::testing::Values(
        FailureCase{"RemoteSettings404", [](PromoServer& srv, const fs::path&) { srv.remove(kRemotePath); },
                    "Could not download file: AppRemoteSettingsHTTP 404", true, 1},
        FailureCase{"CreativeGroup404", [](PromoServer& srv, const fs::path&) { srv.remove(kGroupPath); },
                    "Could not download file: CreativeGroupHTTP 404", true, 2},
        FailureCase{"AppsList500", [](PromoServer& srv, const fs::path&) { srv.set(kListPath, {500, "oops"}); },
                    "Could not download file: AppsListHTTP 500", true, 3},
        FailureCase{"ConnectionRefused",
                    [](PromoServer&, const fs::path&) {
                        // Nobody listens on the port of a server that was just shut down.
                        std::string base;
                        {
                            // The inner braces destroy this server before the chain starts; its
                            // address is copied out first because it is needed afterwards.
                            PromoServer closed;
                            base = closed.base();
                        }
                        JOV_Lib::JOV_Settings_Data::setServerOverride(base);
                    },
                    "Could not download file: AppRemoteSettingsnetwork error: Couldn't connect to server", false, 0},
        FailureCase{"HangingServerTimesOut",
                    [](PromoServer& srv, const fs::path&) {
                        // The request arrives and is counted, but no answer follows, so only the
                        // client's own timeout can end the wait.
                        Reply hang;
                        hang.hang = true;
                        srv.set(kGroupPath, hang);
                        // Starts from the client's current options so that nothing but the total
                        // timeout changes. One second keeps the row well inside the test's
                        // 15-second limit.
                        sky::HttpOptions shortWait = sky::HttpClient::current()->options();
                        shortWait.totalTimeout = std::chrono::milliseconds(1000);
                        sky::HttpClient::current()->setOptions(shortWait);
                    },
                    "Could not download file: CreativeGroupnetwork error: Timeout was reached", false, 2},
        FailureCase{"RemoteSettingsNotJson",
                    [](PromoServer& srv, const fs::path&) { srv.set(kRemotePath, {200, "<html>maintenance</html>"}); },
                    "Could not parse config file", true, 1},
        FailureCase{"CreativeGroupNotAnObject",
                    [](PromoServer& srv, const fs::path&) { srv.set(kGroupPath, {200, "[1, 2]"}); },
                    "Could not parse config file", true, 2},
        FailureCase{"AppsListTruncated",
                    [](PromoServer& srv, const fs::path&) { srv.set(kListPath, {200, "{\"gameList\": ["}); },
                    "Could not parse config file", true, 3},
        FailureCase{"UnwritableDataFolder",
                    [](PromoServer&, const fs::path& dir) {
                        // A file where the folder should be: no cache file can be made in it.
                        const fs::path blocked = dir / "blocked";
                        // The temporary stream closes at the end of this statement, so the file
                        // exists before the data folder is pointed at it. All three downloads then
                        // succeed and saving fails, which reports the same text as a parse
                        // failure.
                        std::ofstream(blocked) << "x";
                        sky::Paths::setDataDir(blocked);
                    },
                    "Could not parse config file", true, 3}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(DownloadChain, FailedDownloadKeepsThePreviousLaunchsCache) {
    promotest::serveCatalogue(server, "Skyway Stunts");
    JOV_Settings* first = launch();
    // Waits for success rather than just the end, because the rest of the test needs a cache file
    // to have been written.
    ASSERT_TRUE(runUntil([&] { return first->isInitialized; }));
    const fs::path cache = data.path() / "JOV_SettingsFile.jov";
    const std::string before = fileBytes(cache);
    // Ends the first launch; the pointer first must not be used after this.
    sky::destroyImmediate(first->gameObject());

    // Next launch: no cache read yet, and the server has lost the settings.
    EXPECT_FALSE(sky::Log::contains("JOV SDK not initialize"));
    server.remove(kRemotePath);
    JOV_Settings* second = launch();
    ASSERT_TRUE(runUntil([&] { return chainEnded(*second); }));
    EXPECT_EQ(second->isInitializing, "false");
    EXPECT_EQ(fileBytes(cache), before);
    // This launch downloaded no settings, so the values can only come from the file the first
    // launch saved.
    std::optional<JOV_Lib::RemoteSettings_JOV> remote = second->GetRemoteSettings();
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->videoAdsGP, "gp-video");
    EXPECT_EQ(second->file_Data_Loaded.appsList.gameList.size(), 4u);
}

TEST_F(DownloadChain, NoSettingsWithoutChainOrCache) {
    // The catalogue is not served at all, and the fixture's data folder holds no cache, so neither
    // source can answer.
    server.remove(kRemotePath);
    JOV_Settings* s = launch();
    EXPECT_FALSE(s->GetRemoteSettings());  // asked while the chain still runs
    EXPECT_TRUE(sky::Log::contains("JOV SDK not initialize"));
    ASSERT_TRUE(runUntil([&] { return chainEnded(*s); }));
    EXPECT_FALSE(s->GetRemoteSettings());
}

TEST_F(DownloadChain, DestroyedMidDownloadCancelsIt) {
    promotest::serveCatalogue(server, "Skyway Stunts");
    Reply hang;
    hang.hang = true;
    server.set(kRemotePath, hang);
    JOV_Settings* s = launch();
    // Waits until the request has reached the server; destroying the object earlier would not test
    // a download in progress.
    ASSERT_TRUE(runUntil([&] { return !server.requests().empty(); }));
    sky::destroyImmediate(s->gameObject());
    engine->frames(1);
    EXPECT_EQ(sky::HttpClient::current()->pendingCount(), 0u);
}

}  // namespace

namespace {

TEST_F(DownloadChain, TheModuleOutlivesTheBootScene) {
    promotest::serveCatalogue(server, "Skyway Stunts");
    engine->writeScene(1, "Menu", nlohmann::json{{"objects", nlohmann::json::array()}});
    JOV_Settings* s = launch();
    sky::Ref<JOV_Settings> alive(s);
    // Replaces the scene in which the module was launched while its chain is still under way.
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(1));
    // The Ref is checked before the raw pointer s is used again, since s would dangle if the scene
    // change had destroyed the object.
    ASSERT_TRUE(alive);
    ASSERT_TRUE(runUntil([&] { return chainEnded(*s); }));
    EXPECT_TRUE(s->isInitialized);
}

}  // namespace
