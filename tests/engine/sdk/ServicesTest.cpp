/*
 * Runs the analytics and push services frame by frame and checks when their callbacks come and
 * which events AnalyticsHub keeps. The fixture sets short delays in the hub's settings, a test
 * starts a service and then advances the engine past or just short of the delay. Events logged
 * before a service is up are lost, so a test must start it, run enough frames and only then log.
 * Results are read back from the hub under the names "app", "social" and "game", or from the log.
 * The services hold static state, which a fresh engine fixture sets back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/analytics/AnalyticsHub.h"
#include "engine/sdk/analytics/AppAnalytics.h"
#include "engine/sdk/analytics/ProgressionAnalytics.h"
#include "engine/sdk/analytics/ServiceTasks.h"
#include "engine/sdk/analytics/SocialAppEvents.h"
#include "engine/sdk/push/PushMessaging.h"
#include "support/TestSupport.h"

namespace {

using namespace sky;

// Tests pick their run times around these delays: at 60 frames a second the social service needs
// 15 frames, the dependency check 30 and the push token 60.
class ServicesTest : public ::testing::Test {
protected:
    // The engine member is built before this body runs, so the settings are applied to a run that
    // has already been set up.
    ServicesTest() {
        AnalyticsSettings s;
        s.dependencyCheckDelay = 0.5;
        s.socialInitDelay = 0.25;
        s.pushTokenDelay = 1.0;
        AnalyticsHub::setSettings(s);
    }
    // Converts seconds to whole frames, rounding up: 0.45 gives 27 frames. The small subtraction
    // keeps a product that lands a hair above a whole number from costing one more frame.
    void run(double seconds) { engine.frames((int)std::ceil(seconds * 60 - 1e-9)); }
    // Changes one setting and leaves the fixture's delays as they are. It takes a plain function
    // pointer, so the lambdas passed in cannot capture anything. Call it before starting the
    // service the setting concerns.
    void configure(void (*change)(AnalyticsSettings&)) {
        AnalyticsSettings s = AnalyticsHub::settings();
        change(s);
        AnalyticsHub::setSettings(s);
    }

    skytest::EngineFixture engine;
};

// The task with no delay comes first although it was scheduled second, and those due at 0.1 run in
// the order they were scheduled. The throwing task sits between 3 and 4, so 4 shows that the rest
// still run.
TEST_F(ServicesTest, TasksRunOnALaterFrameInTheOrderTheyFallDue) {
    std::vector<int> order;
    ServiceTasks::after(0.1, [&] { order.push_back(2); });
    ServiceTasks::after(0, [&] { order.push_back(1); });
    ServiceTasks::after(0.1, [&] { order.push_back(3); });
    // Due at 0.1 but cancelled by the task at 0.05, so 99 must not appear.
    auto gone = ServiceTasks::after(0.1, [&] { order.push_back(99); });
    ServiceTasks::after(0.1, [&] { throw std::runtime_error("boom"); });
    ServiceTasks::after(0.1, [&] { order.push_back(4); });
    ServiceTasks::after(0.05, [&] { ServiceTasks::cancel(gone); });
    EXPECT_TRUE(order.empty());  // never inside the scheduling call

    engine.frames(1);
    EXPECT_EQ(order, (std::vector<int>{1}));
    run(0.2);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(Log::contains("A service callback failed: boom"));
    // The cancelled task and the one that threw are gone from the queue too.
    EXPECT_EQ(ServiceTasks::pending(), 0u);
}

TEST_F(ServicesTest, AppEventsBeforeTheDependencyCheckCompletesAreDropped) {
    std::vector<DependencyStatus> results;
    AppAnalytics::checkAndFixDependenciesAsync([&](DependencyStatus s) { results.push_back(s); });
    AppAnalytics::logEvent("LevelStart", "Classic", "1");
    // 27 frames, three short of the 30 the check takes; the next run of 6 frames carries it past.
    run(0.45);
    AppAnalytics::logEvent("LevelStart", "Classic", "2");
    EXPECT_FALSE(AppAnalytics::ready());
    EXPECT_TRUE(results.empty());

    run(0.1);
    ASSERT_EQ(results, (std::vector<DependencyStatus>{DependencyStatus::Available}));
    EXPECT_TRUE(AppAnalytics::ready());
    AppAnalytics::logEvent("LevelStart", "Classic", "3");
    // Three events were logged and one is counted, so the first two were dropped and not held back
    // until the service was ready.
    EXPECT_EQ(AnalyticsHub::count("app"), 1u);  // nothing queued from before
    EXPECT_TRUE(AnalyticsHub::has("app", "LevelStart", {{"Classic", "3"}}));
}

// With the time scale at 0 scaled time stands still, so the check can finish only if its delay is
// measured in unscaled time.
TEST_F(ServicesTest, TheDependencyCheckCompletesWhileTheGameIsPaused) {
    Time::setTimeScale(0);
    AppAnalytics::checkAndFixDependenciesAsync(nullptr);
    run(0.6);
    EXPECT_TRUE(AppAnalytics::ready());
    // ServicesTest has no teardown of its own that puts the scale back.
    Time::setTimeScale(1);
}

TEST_F(ServicesTest, AFailedDependencyCheckDropsEveryAppEventForTheRun) {
    configure([](AnalyticsSettings& s) { s.dependenciesAvailable = false; });
    std::vector<DependencyStatus> results;
    AppAnalytics::checkAndFixDependenciesAsync([&](DependencyStatus s) { results.push_back(s); });
    run(1);
    ASSERT_EQ(results, (std::vector<DependencyStatus>{DependencyStatus::Unavailable}));
    for (int i = 0; i < 3; ++i) {
        AppAnalytics::logEvent("LevelComplete", "Ramp", std::to_string(i));
        // Ten seconds pass between events, so the test would also notice a service that came up
        // late after its failed check.
        run(10);
    }
    EXPECT_FALSE(AppAnalytics::ready());
    EXPECT_EQ(AnalyticsHub::count("app"), 0u);
}

TEST_F(ServicesTest, ANewRunStartsEveryServiceAfresh) {
    AppAnalytics::checkAndFixDependenciesAsync(nullptr);
    SocialAppEvents::init(nullptr);
    ProgressionAnalytics::initialize();
    run(1);
    AppAnalytics::logEvent("A", "b", "c");
    // Without this the checks after the new fixture would prove nothing, as they would also hold
    // for services that never started.
    ASSERT_TRUE(AppAnalytics::ready() && SocialAppEvents::isInitialized() && ProgressionAnalytics::isInitialized());

    // Built while the first fixture is still alive: constructing it is enough to set the services
    // back, with no need for the old one to be destroyed.
    skytest::EngineFixture next;  // its loop is the next run of the app
    EXPECT_FALSE(AppAnalytics::ready());
    EXPECT_FALSE(SocialAppEvents::isInitialized());
    EXPECT_FALSE(ProgressionAnalytics::isInitialized());
    EXPECT_EQ(AnalyticsHub::count("app"), 0u);
}

TEST_F(ServicesTest, SocialServiceCallsBackOnceUpAndCountsActivations) {
    int callbacks = 0;
    bool upInCallback = false;
    SocialAppEvents::init([&] {
        ++callbacks;
        // Records the state as seen from inside the callback; the service must count itself as up
        // before it calls back.
        upInCallback = SocialAppEvents::isInitialized();
    });
    SocialAppEvents::logAppEvent("Early", std::nullopt, {});
    SocialAppEvents::activateApp();
    // 12 of the 15 frames the start takes; the 6 frames run later go past it.
    run(0.2);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(SocialAppEvents::isInitialized());

    run(0.1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(upInCallback);
    EXPECT_EQ(SocialAppEvents::activations(), 0);  // the early one was not kept
    SocialAppEvents::activateApp();
    // Counted at once, with no frame in between.
    EXPECT_EQ(SocialAppEvents::activations(), 1);
    SocialAppEvents::logAppEvent("Late", 2.0, {AnalyticsParam::text("Value", "x")});
    EXPECT_FALSE(AnalyticsHub::has("social", "Early"));
    ASSERT_TRUE(AnalyticsHub::has("social", "Late", {{"Value", "x"}}));
    // back() is the newest event, here the "Late" one, and its value must come through next to the
    // parameters.
    EXPECT_EQ(AnalyticsHub::events().back().valueToSum, 2.0);

    // Starting again once up only calls back.
    SocialAppEvents::init([&] { ++callbacks; });
    // The second start skips the 0.25 second delay, yet its callback still waits for a frame.
    engine.frames(1);
    EXPECT_EQ(callbacks, 2);
}

// The callback reports that the attempt is over, not that it worked, so callers have to ask
// isInitialized().
TEST_F(ServicesTest, ASocialServiceThatFailsToStartStillCallsBackButTakesNothing) {
    configure([](AnalyticsSettings& s) { s.socialInitSucceeds = false; });
    int callbacks = 0;
    SocialAppEvents::init([&] { ++callbacks; });
    run(1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(SocialAppEvents::isInitialized());
    SocialAppEvents::activateApp();
    SocialAppEvents::logAppEvent("LevelEvents", std::nullopt, {});
    EXPECT_EQ(SocialAppEvents::activations(), 0);
    EXPECT_EQ(AnalyticsHub::count("social"), 0u);
}

TEST_F(ServicesTest, ProgressionAnalyticsTakesProgressionEventsOnceInitialised) {
    ProgressionAnalytics::addProgressionEvent(ProgressionStatus::Start, "0.1.0", "Classic", "1");
    EXPECT_EQ(AnalyticsHub::count("game"), 0u);

    ProgressionAnalytics::initialize();  // ready at once, no frame needed
    ProgressionAnalytics::addProgressionEvent(ProgressionStatus::Complete, "0.1.0", "Classic", "1");
    ProgressionAnalytics::addProgressionEvent(ProgressionStatus::Undefined, "0.1.0", "Classic", "1");
    // A value outside the named statuses must be refused like Undefined; of the three calls made
    // after the start only Complete is kept.
    ProgressionAnalytics::addProgressionEvent(static_cast<ProgressionStatus>(9), "0.1.0", "Classic", "1");
    ASSERT_EQ(AnalyticsHub::count("game"), 1u);
    const AnalyticsEvent& e = AnalyticsHub::events().back();
    EXPECT_EQ(e.name, "progression");
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& p : e.params) got.emplace_back(p.name, p.value);
    // Comparing a vector fixes the order of the parameters as well as their content.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"status", "Complete"}, {"progression01", "0.1.0"}, {"progression02", "Classic"}, {"progression03", "1"}}));
    EXPECT_TRUE(Log::contains("needs the status Start, Complete or Fail"));
}

// Adds nothing to the fixture; it gives the push tests a suite name of their own.
class PushTest : public ServicesTest {};

TEST_F(PushTest, TheTokenComesAfterTheDelayAndIsNeverWrittenByTheService) {
    std::vector<std::string> first, second;
    PushMessaging::subscribeTokenReceived([&](const std::string& t) { first.push_back(t); });
    // 54 frames, short of the 60 the token takes; 12 more bring it.
    run(0.9);
    EXPECT_TRUE(first.empty());
    EXPECT_FALSE(PushMessaging::hasToken());
    run(0.2);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].size(), 128u);

    // A later subscriber is handed the same token on the next frame.
    PushMessaging::subscribeTokenReceived([&](const std::string& t) { second.push_back(t); });
    EXPECT_TRUE(second.empty());
    engine.frames(1);
    EXPECT_EQ(second, first);
    // The late subscriber's delivery must not call the first one again.
    EXPECT_EQ(first.size(), 1u);

    // Looks for the full token in every logged line, since a token in the log would let anyone who
    // reads it address this device.
    for (const auto& line : Log::lines()) EXPECT_EQ(line.find(first[0]), std::string::npos) << line;
}

TEST_F(PushTest, TokensDifferBetweenRuns) {
    std::string a, b;
    PushMessaging::subscribeTokenReceived([&](const std::string& t) { a = t; });
    run(1.1);
    // Forgets the first token; otherwise the second subscriber would be handed the same one again.
    PushMessaging::reset();
    PushMessaging::subscribeTokenReceived([&](const std::string& t) { b = t; });
    run(1.1);
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
}

TEST_F(PushTest, MessagesReachCurrentSubscribersOnly) {
    configure([](AnalyticsSettings& s) {
        // The first field is the time in seconds at which the message arrives, followed by its
        // sender, id and data.
        s.pushMessages.push_back({2.0, "news", "m1", {{"k", "v"}}});
    });
    std::vector<PushMessage> got;
    auto keep = PushMessaging::subscribeMessageReceived([&](const PushMessage& m) { got.push_back(m); });
    int dropped = 0;
    auto gone = PushMessaging::subscribeMessageReceived([&](const PushMessage&) { ++dropped; });
    PushMessaging::unsubscribe(gone);
    EXPECT_FALSE(PushMessaging::subscribed(gone));
    EXPECT_TRUE(PushMessaging::subscribed(keep));

    // Like the scheduled message it reaches the handler from a later frame, not inside this call.
    PushMessaging::deliverMessage({"sender-1", "m0", {}});
    EXPECT_TRUE(got.empty());
    engine.frames(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].from, "sender-1");

    // With the single frame before it this makes 121 frames, just past the 120 at which the "news"
    // message is due.
    run(2.0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].from, "news");
    EXPECT_EQ(got[1].data, (std::vector<std::pair<std::string, std::string>>{{"k", "v"}}));
    EXPECT_EQ(dropped, 0);
}

TEST_F(PushTest, AHandlerThatThrowsDoesNotStopTheOthers) {
    int reached = 0;
    // Subscribed first on purpose: the second handler is reached only if the exception is caught
    // for each handler separately.
    PushMessaging::subscribeMessageReceived([](const PushMessage&) { throw std::runtime_error("bad handler"); });
    PushMessaging::subscribeMessageReceived([&](const PushMessage&) { ++reached; });
    PushMessaging::deliverMessage({"s", "m", {}});
    engine.frames(1);
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(Log::contains("A push handler failed: bad handler"));
}

}  // namespace
