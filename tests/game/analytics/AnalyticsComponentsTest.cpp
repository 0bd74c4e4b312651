/*
 * Runs the three analytics components from a boot scene and reads what they send from the shared
 * event hub, the log and the event file. Each service comes up in its own time: game analytics in
 * the first frame, the social service after 0.25 s, app analytics after a dependency check of 0.5
 * s, and the push token one second after that. Events logged before their service is ready are
 * dropped, so most tests depend on where they stop the clock. Service state is static and outlives
 * scenes, which is why the fixture resets it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/Platform.h"
#include "engine/sdk/analytics/AnalyticsHub.h"
#include "engine/sdk/analytics/SocialAppEvents.h"
#include "engine/sdk/push/PushMessaging.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/FBAnalytics.h"
#include "game/analytics/InitAppAnalytics.h"
#include "support/TestSupport.h"

using namespace stunts;

namespace {

using nlohmann::json;
using sky::AnalyticsHub;
using sky::ParamType;

// The boot scene holds the three shipped analytics templates; scene 1 stands for the menu.
class AnalyticsComponentsTest : public ::testing::Test {
protected:
    // Copies the shipped templates into the test's resources, so the tests see the same component
    // setup as the game. Delays are set before the scene loads, since the services start counting
    // from the first frame.
    AnalyticsComponentsTest() {
        for (const char* name : {"InitAppAnalytics", "FBAnalytics", "AnalyticsManager"}) {
            std::string res = std::string("Analytics/") + name;
            std::ifstream in(std::filesystem::path(SKYWAY_ASSETS_DIR) / "resources" / (res + ".json"));
            engine.writeResource(res, json::parse(in));
        }
        engine.writeScene(0, "Boot", {{"objects", json::array({{{"template", "Analytics/InitAppAnalytics"}},
                                                               {{"template", "Analytics/FBAnalytics"}},
                                                               {{"template", "Analytics/AnalyticsManager"}}})}});
        engine.writeScene(1, "Main Menu", {{"objects", json::array()}});
        AnalyticsHub::setDataDir(data.path());
        configure([](sky::AnalyticsSettings& s) {
            s.dependencyCheckDelay = 0.5;
            s.socialInitDelay = 0.25;
            s.pushTokenDelay = 1.0;
        });
        // The flag is static, so a test that reached initialisation would otherwise make the next
        // one start as if its check had already passed.
        InitAppAnalytics::isInitialized = false;
        sky::Platform::reset();
    }
    ~AnalyticsComponentsTest() override {
        // The hub must let go of the directory first: this body runs before the temporary
        // directory is destroyed as a member.
        AnalyticsHub::setDataDir({});
        sky::Platform::reset();
    }

    // Changes the current settings in place, so a test that alters one value keeps the short
    // delays set by the constructor.
    void configure(const std::function<void(sky::AnalyticsSettings&)>& change) {
        sky::AnalyticsSettings s = AnalyticsHub::settings();
        change(s);
        AnalyticsHub::setSettings(s);
    }
    // Only loads the scene and runs no frame, unlike the boot of the ads fixture. Objects exist
    // afterwards, but their first frame is still to come.
    void boot() { ASSERT_TRUE(sky::SceneManager::loadSceneNow(0)); }
    void run(double seconds) { engine.frames((int)std::ceil(seconds * 60 - 1e-9)); }
    std::string fileText() const {
        std::ifstream in(data.path() / AnalyticsHub::kFileName, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    skytest::EngineFixture engine;
    skytest::TempDir data;
};

TEST_F(AnalyticsComponentsTest, AnAppEventBeforeTheDependencyCheckCompletedIsDropped) {
    boot();
    engine.frames(1);  // first frame: the check starts
    InitAppAnalytics::LogAppAnalyticsEvent("LevelStart", "Classic", "1");
    // Ends 0.1 s short of the dependency check; the run of 0.2 s further down takes the clock to
    // about 0.6 s, just past it.
    run(0.4);
    InitAppAnalytics::LogAppAnalyticsEvent("LevelStart", "Classic", "2");
    EXPECT_FALSE(InitAppAnalytics::isInitialized);

    run(0.2);
    ASSERT_TRUE(InitAppAnalytics::isInitialized);
    // A queue would have delivered the first two events by now. A count of zero here and one after
    // the third call shows that they were discarded.
    EXPECT_EQ(AnalyticsHub::count("app"), 0u);  // dropped, not queued
    InitAppAnalytics::LogAppAnalyticsEvent("LevelStart", "Classic", "3");
    EXPECT_EQ(AnalyticsHub::count("app"), 1u);
    EXPECT_TRUE(AnalyticsHub::has("app", "LevelStart", {{"Classic", "3"}}));
}

// The check completes but reports the dependencies as missing. The flag then stays false, and
// neither scene loads nor fifteen more seconds bring a second attempt.
TEST_F(AnalyticsComponentsTest, AFailedDependencyCheckDropsEveryAppEventForTheRun) {
    configure([](sky::AnalyticsSettings& s) { s.dependenciesAvailable = false; });
    boot();
    InitAppAnalytics::LogAppAnalyticsEvent("LevelStart", "Classic", "1");
    run(1);
    EXPECT_TRUE(sky::Log::contains("error: Could not resolve all app analytics dependencies: Unavailable"));
    for (int i = 0; i < 3; ++i) {
        InitAppAnalytics::LogAppAnalyticsEvent("LevelComplete", "Classic", std::to_string(i));
        ASSERT_TRUE(sky::SceneManager::loadSceneNow(1));
        run(5);
    }
    EXPECT_FALSE(InitAppAnalytics::isInitialized);
    EXPECT_EQ(AnalyticsHub::count("app"), 0u);
    EXPECT_FALSE(sky::Log::contains("Received Registration Token"));  // push was never set up
}

TEST_F(AnalyticsComponentsTest, ACheckThatCompletesAfterTheBootSceneIsGoneStillStartsTheService) {
    configure([](sky::AnalyticsSettings& s) { s.dependencyCheckDelay = 3; });
    boot();
    engine.frames(1);
    // The object that started the check goes away with its scene after one frame, with almost
    // three seconds still to wait. The completion must therefore work without it.
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(1));
    EXPECT_EQ(sky::GameObject::find("InitAppAnalytics"), nullptr);
    run(3);
    EXPECT_TRUE(InitAppAnalytics::isInitialized);
    // The token takes one second from the moment the service is up, so its log line shows that
    // push was set up by the late completion too.
    run(1.1);
    EXPECT_TRUE(sky::Log::contains("Received Registration Token: "));
}

// One logging call with the event it should produce; the service name lets a test pick calls by
// the service they go to.
struct LogCall {
    const char* what;
    std::function<void()> call;
    const char* service;
    const char* event;
    std::vector<sky::AnalyticsParam> params;
};

std::vector<LogCall> logCalls() {
    using P = sky::AnalyticsParam;
    // The level is an integer in LogLevelEvent but text in LogAchieveLevelEvent and
    // LogProgressionEvents. The type is part of what is compared, so 7 and "7" aren't
    // interchangeable here.
    return {
        {"LogAppAnalyticsEvent", [] { InitAppAnalytics::LogAppAnalyticsEvent("Native", "Stunt_Racer_2", "Show"); },
         "app", "Native", {P::text("Stunt_Racer_2", "Show")}},
        {"LogLevelEvent", [] { FBAnalytics::LogLevelEvent(7, "LevelComplete", "Ramp"); },
         "social", "LevelEvents", {P::integer("level", 7), P::text("Status", "LevelComplete"), P::text("ModeName", "Ramp")}},
        {"LogEvent", [] { FBAnalytics::LogEvent("3", "Cars Unlocked"); },
         "social", "3", {P::text("Value", "Cars Unlocked")}},
        {"LogAchieveLevelEvent", [] { FBAnalytics::LogAchieveLevelEvent("7", "Ramp"); },
         "social", "fb_mobile_level_achieved", {P::text("fb_level", "7"), P::text("fb_content_type", "Ramp")}},
        {"LogProgressionEvents", [] { AnalyticsManager::LogProgressionEvents(2, "Ramp", "7"); },
         "game", "progression",
         {P::text("status", "Complete"), P::text("progression01", SKYWAY_VERSION), P::text("progression02", "Ramp"),
          P::text("progression03", "7")}},
    };
}

// Works in three stages: before the first frame all five calls are dropped; after it the four
// calls that don't go to game analytics are; at 0.4 s app analytics still drops its event.
TEST_F(AnalyticsComponentsTest, EachLoggingFunctionDropsItsEventUntilItsServiceIsReady) {
    boot();  // objects created, no first frame yet: no service is ready
    for (const auto& c : logCalls()) c.call();
    engine.frames(1);  // game analytics is up from its first frame
    // Game analytics is skipped because its event would now be accepted and spoil the zero count
    // at the end.
    for (const auto& c : logCalls())
        if (std::string(c.service) != "game") c.call();
    run(0.4);          // social is up, the app check is not done
    // Only the app call is repeated: the social service is up since 0.25 s and would accept its
    // events.
    InitAppAnalytics::LogAppAnalyticsEvent("Native", "Stunt_Racer_2", "Show");
    EXPECT_EQ(AnalyticsHub::count("app"), 0u);
    EXPECT_EQ(AnalyticsHub::count("social"), 0u);
    EXPECT_EQ(AnalyticsHub::count("game"), 0u);
}

TEST_F(AnalyticsComponentsTest, EachLoggingFunctionSendsItsNamesAndTypes) {
    boot();
    // One second is past both the social delay and the dependency check, so every service accepts
    // events.
    run(1);
    for (const auto& c : logCalls()) {
        SCOPED_TRACE(c.what);
        size_t before = AnalyticsHub::events().size();
        c.call();
        // Exactly one new event per call is required before the last one is read, so the checks
        // below can't look at an earlier event by mistake.
        ASSERT_EQ(AnalyticsHub::events().size(), before + 1);
        const auto& e = AnalyticsHub::events().back();
        EXPECT_EQ(e.service, c.service);
        EXPECT_EQ(e.name, c.event);
        EXPECT_FALSE(e.valueToSum.has_value());  // no value to sum
        // Stops on a different count, because the loop below indexes both lists with the same
        // position.
        ASSERT_EQ(e.params.size(), c.params.size());
        for (size_t i = 0; i < c.params.size(); ++i) {
            EXPECT_EQ(e.params[i].name, c.params[i].name);
            EXPECT_EQ(e.params[i].value, c.params[i].value);
            EXPECT_EQ(e.params[i].type, c.params[i].type) << e.params[i].name;
        }
    }
    // In the file the social level is a number and the rest are strings.
    std::istringstream lines(fileText());
    std::string line;
    bool seen = false;
    while (std::getline(lines, line)) {
        // The file holds one JSON object per line, so each line is parsed by itself.
        json j = json::parse(line);
        if (j["event"] != "LevelEvents") continue;
        seen = true;
        EXPECT_TRUE(j["params"]["level"].is_number_integer());
        EXPECT_TRUE(j["params"]["Status"].is_string());
        EXPECT_FALSE(j.contains("valueToSum"));
    }
    // Without this the test would pass even if no social level event had been written, since the
    // loop would skip every line.
    EXPECT_TRUE(seen);
}

// Subscribes a handler of its own to learn the token, then searches all log lines and the event
// file for it. The component may log that a token came, but not the token.
TEST_F(AnalyticsComponentsTest, ThePushTokenNeverReachesTheLogOrTheEventFile) {
    std::string token;
    boot();
    run(0.6);
    ASSERT_TRUE(InitAppAnalytics::isInitialized);
    // Must come before the token arrives: the service is up at about 0.5 s and the token follows
    // at about 1.5 s, while the clock here shows 0.6 s.
    sky::PushMessaging::subscribeTokenReceived([&](const std::string& t) { token = t; });
    run(1.1);
    ASSERT_FALSE(token.empty());
    EXPECT_TRUE(sky::Log::contains("Received Registration Token: "));
    for (const auto& l : sky::Log::lines()) EXPECT_EQ(l.find(token), std::string::npos) << l;
    // Sends an event after the token is known, so the file that is searched has content written
    // since then.
    InitAppAnalytics::LogAppAnalyticsEvent("LevelStart", "Classic", "1");
    EXPECT_EQ(fileText().find(token), std::string::npos);
}

// The sender is outside text. A line break in it is logged as a question mark, so one message
// can't appear as two log lines.
TEST_F(AnalyticsComponentsTest, MessagesAreLoggedWithTheirSenderOnOneLine) {
    boot();
    run(0.6);
    sky::PushMessaging::deliverMessage({"promo-server", "m1", {{"offer", "gems"}}});
    sky::PushMessaging::deliverMessage({"evil\nerror: forged line", "m2", {}});
    // Messages are handed out in a frame, so both need this one before the log is read.
    engine.frames(1);
    EXPECT_TRUE(sky::Log::contains("Received a new message from: promo-server"));
    EXPECT_TRUE(sky::Log::contains("Received a new message from: evil?error: forged line"));
    // Searching backwards from position 0 matches only at the start of a line; the same words
    // inside a line are fine.
    for (const auto& l : sky::Log::lines()) EXPECT_NE(l.rfind("error: forged", 0), 0u) << l;
    EXPECT_EQ(AnalyticsHub::events().size(), 0u);  // messages have no other effect
}

TEST_F(AnalyticsComponentsTest, PushIsSetUpOnceEvenIfTheServiceComesUpAgain) {
    boot();
    run(0.6);
    // Repeats the set-up that already ran on initialisation. A second subscription would log the
    // message twice, so the count must stay at one.
    InitAppAnalytics::InitPushNotification();
    sky::PushMessaging::deliverMessage({"once", "m", {}});
    engine.frames(1);
    int lines = 0;
    for (const auto& l : sky::Log::lines())
        if (l.find("Received a new message from: once") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

// The first load removes the two objects bound to the boot scene. The second load shows that the
// social object is kept for good and not just for one change of scene.
TEST_F(AnalyticsComponentsTest, OnlyTheSocialObjectSurvivesSceneLoads) {
    boot();
    run(0.5);
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(1));
    engine.frames(1);
    EXPECT_NE(sky::GameObject::find("FBAnalytics"), nullptr);
    EXPECT_EQ(sky::GameObject::find("InitAppAnalytics"), nullptr);
    EXPECT_EQ(sky::GameObject::find("AnalyticsManager"), nullptr);
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(1));
    EXPECT_NE(sky::GameObject::findObjectOfType<FBAnalytics>(), nullptr);
}

TEST_F(AnalyticsComponentsTest, TheSocialServiceIsActivatedAtStartAndOnEveryResume) {
    boot();
    auto* fb = sky::GameObject::findObjectOfType<FBAnalytics>();
    ASSERT_NE(fb, nullptr);
    // A false argument means the app resumes. It arrives before the service is up and must not be
    // counted or made up for later.
    fb->onApplicationPause(false);  // before the service is up: nothing to signal
    run(0.3);
    EXPECT_EQ(sky::SocialAppEvents::activations(), 1);  // from the start-up callback
    fb->onApplicationPause(true);
    EXPECT_EQ(sky::SocialAppEvents::activations(), 1);
    fb->onApplicationPause(false);
    // Pausing added nothing, so the two activations are the start-up callback and this one resume.
    EXPECT_EQ(sky::SocialAppEvents::activations(), 2);
}

TEST_F(AnalyticsComponentsTest, ASocialServiceThatFailedIsNeverActivated) {
    configure([](sky::AnalyticsSettings& s) { s.socialInitSucceeds = false; });
    boot();
    // Well past the 0.25 s social delay, so the failure has been reported by now and the resume
    // and the event both meet a service that is down for good.
    run(0.5);
    sky::GameObject::findObjectOfType<FBAnalytics>()->onApplicationPause(false);
    FBAnalytics::LogLevelEvent(1, "LevelStart", "Classic");
    EXPECT_EQ(sky::SocialAppEvents::activations(), 0);
    EXPECT_EQ(AnalyticsHub::count("social"), 0u);
}

TEST_F(AnalyticsComponentsTest, OnlyAnIPhoneCapsTheFrameRate) {
    struct Case {
        sky::RuntimePlatform platform;
        int expected;
    };
    for (Case c : {Case{sky::RuntimePlatform::IPhone, 60}, Case{sky::RuntimePlatform::Android, -1},
                   Case{sky::RuntimePlatform::Desktop, -1}}) {
        SCOPED_TRACE((int)c.platform);
        sky::Platform::reset();
        // Set before boot, because the component chooses the frame rate while the scene loads: no
        // frame runs before the check below. The value -1 is the one left by the reset, meaning no
        // cap was asked for.
        sky::Platform::setCurrent(c.platform);
        boot();
        EXPECT_EQ(sky::Platform::targetFrameRate(), c.expected);
        // The social object survives scene loads, so it is removed by hand; otherwise each case
        // would add another one to those left from earlier cases.
        for (auto* fb : sky::GameObject::findObjectsOfType<FBAnalytics>()) sky::destroyImmediate(fb->gameObject());
    }
}

}  // namespace
