/*
 * Drives Animator state machines built from JSON and checks the current state, the animated
 * values, the events fired and the log. States change by trigger, by parameter condition, by the
 * end of a clip or by a direct play call, and the clip of the current state then writes to the
 * object. Time moves only when a test runs frames, so a value set on the animator is checked after
 * at least one frame where a transition has to be taken. Faulty tracks are logged and left out,
 * while a clip with keys out of order stops the scene load.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "TestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

using namespace sky;
using nlohmann::json;
using skytest::EventSink;

namespace {
// A side panel: hidden at x -400, slides in on "InAnim" and out on "OutAnim", 0.5 s each.
json sidePanel(json extra = json::object()) {
    // The lambda is called on the spot with -400 and 0. In the JSON braces a pair that starts with
    // a number, such as {0, from}, stays an array, while a pair that starts with a string becomes
    // an object member.
    json slide = [](float from, float to) {
        return json{{"tracks", {{{"property", "anchoredPosition.x"}, {"keys", {{0, from}, {0.5, to}}}}}}};
    }(-400, 0);
    json back = json{{"tracks", {{{"property", "anchoredPosition.x"}, {"keys", {{0, 0}, {0.5, -400}}}}}}};
    // Idle has no motion, so the panel keeps the x of -400 from its RectTransform until a trigger
    // comes. "*" lets InAnim work from whichever state is current, but OutAnim only leads out of
    // In.
    json animator = {{"type", "Animator"},
                     {"fields",
                      {{"states", {{{"name", "Idle"}}, {{"name", "In"}, {"motion", slide}}, {{"name", "Out"}, {"motion", back}}}},
                       {"transitions",
                        {{{"from", "*"}, {"to", "In"}, {"trigger", "InAnim"}},
                         {{"from", "In"}, {"to", "Out"}, {"trigger", "OutAnim"}}}}}}};
    // update replaces or adds whole top-level fields, so a caller can add a setting such as
    // updateMode without repeating the states.
    animator["fields"].update(extra);
    return {{"name", "Panel"},
            {"components",
             {{{"type", "RectTransform"}, {"fields", {{"anchoredPosition", {-400, 0}}}}}, animator, {{"type", "EventSink"}}}}};
}

struct AnimatorTest : ::testing::Test {
    skytest::EngineFixture f;
    // Loads a scene with this one object as build index 0. The pointer belongs to that scene and
    // ends with it.
    GameObject* load(const json& object) {
        f.writeScene(0, "A", {{"objects", {object}}});
        SceneManager::loadSceneNow(0);
        return SceneManager::activeScene().roots()[0].get();
    }
    void seconds(double s) { f.loop().runFor(s, 1.0f / 60.0f); }
};
}  // namespace

TEST_F(AnimatorTest, ATriggerSwitchesStates) {
    GameObject* panel = load(sidePanel());
    auto* anim = panel->getComponent<Animator>();
    auto* rt = panel->getComponent<RectTransform>();
    f.frames(1);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->setTrigger("OutAnim");  // nothing leaves Idle on it: it waits
    f.frames(5);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    // Left set, the waiting OutAnim would be taken as soon as In was entered, and the panel would
    // go straight to Out.
    anim->resetTrigger("OutAnim");
    anim->setTrigger("InAnim");
    f.frames(1);
    EXPECT_EQ(anim->currentStateName(), "In");
    seconds(0.25);
    // Half of the 0.5 s slide is half of the way. The panel moves 400 / 0.5 / 60, about 13 units a
    // frame, so 15 allows for one frame more or less.
    EXPECT_NEAR(rt->anchoredPosition.x, -200, 15);
    seconds(0.5);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 0);  // one channel only
    EXPECT_EQ(anim->currentStateName(), "In");   // the trigger was used up
    anim->setTrigger("OutAnim");
    seconds(1);
    EXPECT_EQ(anim->currentStateName(), "Out");
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, -400);

    // Triggers by name, as a button binding or scenario call would set them.
    EXPECT_TRUE(anim->callMethod("SetTrigger", std::string("InAnim")));
    // The current state is Out, which has no transition of its own; the "*" one brings the panel
    // back to In.
    f.frames(1);
    EXPECT_EQ(anim->currentStateName(), "In");
}

TEST_F(AnimatorTest, StatesFollowOnWhenTheirClipEndsAndOnConditions) {
    // A clip may have a length and no tracks. It writes nothing and only decides how long its
    // state lasts.
    json clip = {{"length", 0.5}};
    // defaultState picks Intro although Page1 is listed first. The transition from Intro has
    // neither trigger nor condition, so it waits for the end of the clip. The two "*" transitions
    // watch the State parameter, whose default of 0 matches neither of them.
    GameObject* g = load({{"name", "Buttons"},
                          {"components",
                           {{{"type", "Animator"},
                             {"fields",
                              {{"defaultState", "Intro"},
                               {"parameters", {{{"name", "State"}, {"type", "Int"}, {"defaultValue", 0}}}},
                               {"states", {{{"name", "Page1"}}, {{"name", "Intro"}, {"motion", clip}}, {{"name", "Page2"}}}},
                               {"transitions",
                                {{{"from", "Intro"}, {"to", "Page1"}},
                                 {{"from", "*"}, {"to", "Page2"}, {"conditions", {{{"parameter", "State"}, {"mode", "Equals"}, {"threshold", 2}}}}},
                                 {{"from", "*"}, {"to", "Page1"}, {"conditions", {{{"parameter", "State"}, {"mode", "Equals"}, {"threshold", 1}}}}}}}}}}}}});
    auto* anim = g->getComponent<Animator>();
    EXPECT_EQ(anim->currentStateName(), "Intro");
    seconds(0.4);
    EXPECT_EQ(anim->currentStateName(), "Intro");
    // 0.4 + 0.2 = 0.6 s, past the 0.5 s length of Intro.
    seconds(0.2);
    EXPECT_EQ(anim->currentStateName(), "Page1");
    anim->setInteger("State", 2);
    f.frames(1);
    EXPECT_EQ(anim->currentStateName(), "Page2");
    f.frames(5);  // a condition that still holds does not re-enter the state
    // Entering the state anew on each frame would keep setting its time back to 0.
    EXPECT_GT(anim->normalizedTime(), 0.0f);
    anim->setInteger("State", 1);
    f.frames(1);
    EXPECT_EQ(anim->currentStateName(), "Page1");

    // Enabling again starts over with the defaults.
    g->setActive(false);
    g->setActive(true);
    // No frame has run since activation, so the default state is entered at once. State was 1
    // before; kept at that value it would match the "*" transition to Page1.
    EXPECT_EQ(anim->currentStateName(), "Intro");
    EXPECT_EQ(anim->getInteger("State"), 0);
}

TEST_F(AnimatorTest, EventsFireExactlyOnceAtTheirTime) {
    // The events are listed out of time order on purpose of the check below: calls must come by
    // time, as start, Ping, end. Two of them sit on the edges, at 0 and at the clip's length of 1
    // s, where an event is easily missed or fired twice.
    json clip = {{"tracks", {{{"property", "scale.x"}, {"keys", {{0, 1}, {1, 2}}}}}},
                 {"events", {{{"time", 0.5}, {"function", "Ping"}}, {{"time", 0}, {"function", "Note"}, {"argument", "start"}},
                             {{"time", 1}, {"function", "Note"}, {"argument", "end"}}}}};
    GameObject* g = load({{"name", "Cam"},
                          {"components",
                           {{{"type", "Animator"}, {"fields", {{"states", {{{"name", "Fly"}, {"motion", clip}}}}}}},
                            {{"type", "EventSink"}}}}});
    auto* sink = g->getComponent<EventSink>();
    f.frames(1);
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"start"}));
    // One frame and 0.45 s make about 0.47 s, still before Ping at 0.5 s. The next 0.1 s crosses
    // it.
    seconds(0.45);
    EXPECT_EQ(sink->calls.size(), 1u);
    seconds(0.1);
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"start", "Ping"}));
    seconds(2);  // held at the end: nothing fires again
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"start", "Ping", "end"}));
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 2.0f);

    // Playing the state it is in changes nothing; a normalized time restarts it.
    g->getComponent<Animator>()->play("Fly");
    // Had the plain play call restarted the clip, these 0.6 s would have added start and Ping to
    // the three calls.
    seconds(0.6);
    EXPECT_EQ(sink->calls.size(), 3u);
    g->getComponent<Animator>()->play("Fly", 0.0f);
    // 0.6 s after the restart the clip has passed the events at 0 and 0.5 s but not the one at 1
    // s, so two calls are added.
    seconds(0.6);
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"start", "Ping", "end", "start", "Ping"}));
}

TEST_F(AnimatorTest, LoopingClipsFireOncePerLoop) {
    json clip = {{"wrapMode", "Loop"}, {"length", 0.25}, {"events", {{{"time", 0.1}, {"function", "Ping"}}}}};
    GameObject* g = load({{"name", "Blink"},
                          {"components",
                           {{{"type", "Animator"}, {"fields", {{"states", {{{"name", "Blink"}, {"motion", clip}}}}}}},
                            {{"type", "EventSink"}}}}});
    // Passes of 0.25 s put the event at 0.1, 0.35, 0.6 and 0.85 s: four calls in the first second.
    seconds(1.0);
    EXPECT_EQ(g->getComponent<EventSink>()->calls.size(), 4u);
    // The frame goes from 1.0 to about 1.33 s. That takes in the event at 1.1 s and stops before
    // the one at 1.35 s, so exactly one call is added.
    f.frames(1, 1.0f / 3.0f);  // a long frame spanning a loop and a bit still fires each pass
    EXPECT_EQ(g->getComponent<EventSink>()->calls.size(), 5u);
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhilePaused) {
    GameObject* a = load(sidePanel({{"updateMode", "UnscaledTime"}}));
    auto* anim = a->getComponent<Animator>();
    // Scaled time stands still from here on, and only an animator on unscaled time can finish its
    // 0.5 s slide.
    Time::setTimeScale(0);
    anim->setTrigger("InAnim");
    seconds(1);
    EXPECT_FLOAT_EQ(a->getComponent<RectTransform>()->anchoredPosition.x, 0);

    anim->updateMode = AnimatorUpdateMode::Normal;
    anim->setTrigger("OutAnim");
    seconds(1);
    // Transitions are still taken at time scale 0. Out is entered and its first key, x = 0, is
    // written, but its time never moves on towards -400.
    EXPECT_EQ(anim->currentStateName(), "Out");
    EXPECT_FLOAT_EQ(a->getComponent<RectTransform>()->anchoredPosition.x, 0);  // frozen at its start
    // The time scale is a static setting and not part of this object, so it is put back before the
    // test ends.
    Time::setTimeScale(1);
}

TEST_F(AnimatorTest, ClipResourcesAndBadTracks) {
    // One good track is followed by three that cannot work: an unknown field, a single value where
    // scale needs three, and a path to no object. Each gets its own log line, and the good track
    // must still play.
    f.writeResource("FadeIn", {{"animationClip",
                                {{"tracks",
                                  {{{"property", "CanvasGroup.alpha"}, {"keys", {{0, 0}, {0.5, 1}}}},
                                   {{"property", "CanvasGroup.nothing"}, {"keys", {{0, 0}}}},
                                   {{"property", "scale"}, {"keys", {{0, 1}}}},
                                   {{"path", "Missing"}, {"property", "active"}, {"keys", {{0, 0}}}}}}}}});
    GameObject* g = load({{"name", "Fade"},
                          {"components",
                           {{{"type", "CanvasGroup"}},
                            {{"type", "Animator"},
                             {"fields", {{"states", {{{"name", "Idle"}}, {{"name", "FadeIn"}, {"clip", "FadeIn"}}}}}}}}}});
    auto* anim = g->getComponent<Animator>();
    anim->play("FadeIn");
    // play writes the values of the first key at once, before any frame runs.
    EXPECT_FLOAT_EQ(g->getComponent<CanvasGroup>()->alpha, 0.0f);
    seconds(0.25);
    // Half of the 0.5 s fade. Alpha changes by about 0.033 a frame, which the tolerance of 0.05
    // covers.
    EXPECT_NEAR(g->getComponent<CanvasGroup>()->alpha, 0.5f, 0.05f);
    seconds(0.5);
    EXPECT_FLOAT_EQ(g->getComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_TRUE(Log::contains("CanvasGroup has no field \"nothing\""));
    EXPECT_TRUE(Log::contains("\"scale\" takes 3 value(s) per key"));
    EXPECT_TRUE(Log::contains("no object \"Missing\""));
    // An unknown state name is logged and does not throw.
    anim->play("Nowhere");
    EXPECT_TRUE(Log::contains("no state named \"Nowhere\""));
}

TEST_F(AnimatorTest, BrokenClipFilesStopTheLoad) {
    // The key at 1 s comes before the one at 0.5 s. Unlike a track with a wrong target, this makes
    // the whole load throw a ContentError.
    f.writeResource("Bad", {{"animationClip", {{"tracks", {{{"property", "scale.x"}, {"keys", {{1, 0}, {0.5, 1}}}}}}}}});
    f.writeScene(0, "A", {{"objects", {{{"name", "X"}, {"components", {{{"type", "Animator"}, {"fields", {{"states", {{{"name", "S"}, {"clip", "Bad"}}}}}}}}}}}}});
    // Catching by hand gives access to the message, which must say what is wrong with the keys. A
    // load that succeeds goes on to FAIL.
    try {
        SceneManager::loadSceneNow(0);
        FAIL() << "expected a content error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("time order"), std::string::npos) << e.what();
    }
}
