/*
 * Checks when coroutines and named invokes resume, and what stops them. A Waiter component
 * supplies one routine per kind of wait and notes each resume with its frame number. The fixture
 * loads an empty scene, adds a Waiter and runs one frame, so tests begin in frame 1. They then
 * start routines, step frames and compare the notes or the returned handle.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "TestSupport.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using namespace sky;
using nlohmann::json;

namespace {
// Records when each wait of its routines ends, as "label@frame".
class Waiter : public Component {
    SKY_TYPE(Waiter, Component)
public:
    std::vector<std::string> log;
    int fixedSteps = 0;
    void fixedUpdate() override { ++fixedSteps; }
    void mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }
    Routine seconds(float s) {
        co_await WaitForSeconds{s};
        mark("seconds");
    }
    Routine realtime(float s) {
        co_await WaitForSecondsRealtime{s};
        mark("realtime");
    }
    Routine frames() {
        mark("begin");
        co_await WaitForNextFrame{};
        mark("next");
        co_await WaitForEndOfFrame{};
        mark("end");
        co_await WaitForFixedUpdate{};
        mark("fixed:" + std::to_string(fixedSteps));
    }
    // The routine reads the flag through the pointer on later frames, so the flag must outlive the
    // wait.
    Routine until(bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        mark("until");
    }
    // Has no end of its own, so it shows whether something else stopped it: each frame it survives
    // adds one "tick".
    Routine forever() {
        while (true) {
            co_await WaitForNextFrame{};
            mark("tick");
        }
    }
    Routine throws() {
        co_await WaitForNextFrame{};
        throw std::runtime_error("routine broke");
    }
    void Ping() { mark("ping"); }
};
}  // namespace

// invoke looks methods up by name, so Ping has to be registered.
SKY_REGISTER(Waiter) { t.method("Ping", &Waiter::Ping); }

namespace {
class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        f.writeScene(0, "A", {{"objects", json::array()}});
        SceneManager::loadSceneNow(0);
        go = createGameObject("w");
        w = go->addComponent<Waiter>();
        f.frames(1);  // frame 1
    }
    skytest::EngineFixture f;
    GameObject* go = nullptr;
    Waiter* w = nullptr;
};
}  // namespace

TEST_F(Routines, StartRunsToFirstWaitThenEachAwaitableResumesInItsPhase) {
    w->startCoroutine(w->frames());
    // The body runs inside startCoroutine up to its first wait, before another frame begins.
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin@1"}));
    f.frames(1);
    // The next-frame and end-of-frame waits both finish within frame 2; the fixed-update wait is
    // still open.
    ASSERT_EQ(w->log.size(), 3u);
    EXPECT_EQ(w->log[1], "next@2");
    EXPECT_EQ(w->log[2], "end@2");
    const int stepsBefore = w->fixedSteps;
    f.frames(1);
    ASSERT_EQ(w->log.size(), 4u);
    // resumed right after frame 3's first physics step, not at some later phase of a frame
    EXPECT_EQ(w->log[3], "fixed:" + std::to_string(stepsBefore + 1) + "@3");
}

TEST_F(Routines, ScaledSecondsStopAtTimeScaleZeroRealSecondsDoNot) {
    w->startCoroutine(w->seconds(0.5f));
    w->startCoroutine(w->realtime(0.5f));
    Time::setTimeScale(0);
    f.frames(60);
    ASSERT_EQ(w->log.size(), 1u);
    // rfind from position 0 tests for a prefix, as the frame number after it does not matter here.
    EXPECT_EQ(w->log[0].rfind("realtime", 0), 0u);
    EXPECT_EQ(w->fixedSteps, 0) << "no physics step while the time scale is 0";
    Time::setTimeScale(1);
    // 29 frames make 0.483 s of scaled time, short of 0.5; two more make 0.517 s.
    f.frames(29);
    EXPECT_EQ(w->log.size(), 1u);
    f.frames(2);
    EXPECT_EQ(w->log.size(), 2u);
}

TEST_F(Routines, ConditionWaitsUntilTrue) {
    bool flag = false;
    w->startCoroutine(w->until(&flag));
    f.frames(5);
    EXPECT_TRUE(w->log.empty());
    flag = true;
    f.frames(1);
    EXPECT_EQ(w->log.size(), 1u);
}

TEST_F(Routines, DeactivationAndDestroyStopRoutinesDisablingDoesNot) {
    w->startCoroutine(w->forever());
    f.frames(2);
    EXPECT_EQ(w->log.size(), 2u);
    // Disabling the component leaves its routine running, so one more tick follows. Deactivating
    // the object is what stops it.
    w->setEnabled(false);
    f.frames(1);
    EXPECT_EQ(w->log.size(), 3u);
    go->setActive(false);
    f.frames(3);
    EXPECT_EQ(w->log.size(), 3u);
    go->setActive(true);
    f.frames(2);
    EXPECT_EQ(w->log.size(), 3u) << "a stopped routine stays stopped";
    auto h = w->startCoroutine(w->forever());
    EXPECT_FALSE(h.done());
    destroyImmediate(*go);
    // The handle may still be asked after the object is gone, but w now dangles and must not be
    // used.
    EXPECT_TRUE(h.done());
    f.frames(2);
}

TEST_F(Routines, StartOnInactiveObjectIsRefusedWithLogLine) {
    go->setActive(false);
    auto h = w->startCoroutine(w->forever());
    EXPECT_TRUE(h.done());
    EXPECT_TRUE(Log::contains("Coroutine couldn't be started because the game object 'w' is inactive"));
}

TEST_F(Routines, ExceptionInRoutineIsLoggedAndEndsIt) {
    auto h = w->startCoroutine(w->throws());
    // The first frame resumes the routine into its throw. The second shows that frames go on
    // afterwards.
    f.frames(2);
    EXPECT_TRUE(h.done());
    EXPECT_TRUE(Log::contains("routine broke"));
}

TEST_F(Routines, InvokeAndInvokeRepeatingByName) {
    w->invoke("Ping", 0.5f);
    // 0.5 s is 30 frames, so 29 must be too few and 31 enough.
    f.frames(29);
    EXPECT_TRUE(w->log.empty());
    f.frames(2);
    EXPECT_EQ(w->log.size(), 1u);
    w->log.clear();
    w->invokeRepeating("Ping", 0.0f, 0.25f);
    f.frames(60);
    // One second at 0.25 s apart gives 4 or 5 calls, depending on whether both ends count, hence
    // the tolerance.
    EXPECT_NEAR((double)w->log.size(), 4.0, 1.0);
    EXPECT_TRUE(w->isInvoking("Ping"));
    w->cancelInvoke("Ping");
    size_t n = w->log.size();
    f.frames(60);
    EXPECT_EQ(w->log.size(), n);
    w->invoke("NoSuchMethod", 0);
    // An unknown name is reported by the call itself, with no frame run.
    EXPECT_TRUE(Log::contains("NoSuchMethod"));
}
