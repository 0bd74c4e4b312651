/*
 * Loads a scene holding a single object built from JSON, lets simulated time pass in steps of 1/60
 * s and checks what the clips did to the object. The clips write scale, rotation, text fields and
 * the object's own active flag, some through the Animation component and some through the
 * Animator. Checks sit shortly before and after a key, so the tests depend on simulated time and
 * not on how fast the machine is.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "TestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

using namespace sky;
using nlohmann::json;
using skytest::EventSink;

namespace {
struct AnimationTest : ::testing::Test {
    skytest::EngineFixture f;
    // Writes the object as the only one in build index 0 and loads that scene at once. The
    // returned pointer is borrowed from the scene's root list, so it must not be used after
    // another load.
    GameObject* load(const json& object) {
        f.writeScene(0, "A", {{"objects", {object}}});
        SceneManager::loadSceneNow(0);
        return SceneManager::activeScene().roots()[0].get();
    }
    void seconds(double s) { f.loop().runFor(s, 1.0f / 60.0f); }
};

// A countdown digit: pops in, and its text switches itself off at 1 s.
json digit(const std::string& name) {
    // The two tracks end at different times: the scale settles at 0.3 s, while the text switch has
    // its last key at 1 s and so sets the length of the clip.
    json clip = {{"name", "Digit"},
                 {"tracks",
                  {{{"property", "scale"}, {"interpolation", "Smooth"}, {"keys", {{0, 2, 2, 2}, {0.3, 1, 1, 1}}}},
                   {{"property", "Text.enabled"}, {"keys", {{0, 1}, {1, 0}}}}}}};
    return {{"name", name},
            {"components",
             {{{"type", "Text"}, {"fields", {{"text", name}}}},
              {{"type", "Animation"}, {"fields", {{"clip", "Digit"}, {"inlineClips", {clip}}}}}}}};
}
}  // namespace

TEST_F(AnimationTest, AClipDisablesATextAtItsKey) {
    GameObject* g = load(digit("3"));
    auto* text = g->getComponent<Text>();
    auto* anim = g->getComponent<Animation>();
    EXPECT_TRUE(anim->isPlaying("Digit"));  // played automatically when enabled
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 2.0f);
    seconds(0.5);
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 1.0f);
    // 0.5 + 0.45 = 0.95 s, still short of the key at 1 s. The next 0.1 s goes past it.
    seconds(0.45);
    EXPECT_TRUE(text->enabled());
    seconds(0.1);
    EXPECT_FALSE(text->enabled());
    EXPECT_FALSE(anim->isPlaying());  // a Once clip ends at its last key
    // More time after the end shows that the finished clip does not loop back to its first key,
    // which would switch the text on again.
    seconds(0.5);
    EXPECT_FALSE(text->enabled());

    // Shown again, it plays again from the start.
    g->setActive(false);
    // The clip left the text off, so it is switched on by hand. Otherwise the last check would
    // pass even if the clip never played again.
    text->setEnabled(true);
    g->setActive(true);
    EXPECT_TRUE(anim->isPlaying("Digit"));
    seconds(1.1);
    EXPECT_FALSE(text->enabled());
}

TEST_F(AnimationTest, APopupHidesItselfAtTheEndOfItsClip) {
    // The event shares its time with the last key, so it has to fire in the same step that ends
    // the clip.
    json hide = {{"name", "ScorePopUp Disable"},
                 {"tracks", {{{"property", "scale"}, {"keys", {{0, 1, 1, 1}, {0.5, 0, 0, 0}}}}}},
                 {"events", {{{"time", 0.5}, {"function", "Vanish"}}}}};
    GameObject* g = load({{"name", "Popup"},
                          {"components",
                           {{{"type", "Animation"}, {"fields", {{"playAutomatically", false}, {"inlineClips", {hide}}}}},
                            {{"type", "EventSink"}}}}});
    auto* anim = g->getComponent<Animation>();
    // With playAutomatically off, a whole second passes without the clip starting, so the object
    // stays shown.
    seconds(1);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(g->activeSelf());
    EXPECT_TRUE(anim->play("ScorePopUp Disable"));
    EXPECT_TRUE(anim->play("ScorePopUp Disable"));  // already playing: goes on
    seconds(0.4);
    EXPECT_TRUE(g->activeSelf());
    // 0.4 + 0.2 = 0.6 s is past the event at 0.5 s. Vanish switches off the object whose clip is
    // being played, so playback must cope with being disabled from inside its own event.
    seconds(0.2);
    EXPECT_FALSE(g->activeSelf());
    EXPECT_FALSE(anim->isPlaying());

    g->setActive(true);
    // An unknown clip name is reported by a false result and a log line, not by an exception.
    EXPECT_FALSE(anim->play("Nope"));
    EXPECT_TRUE(Log::contains("no clip named \"Nope\""));
}

TEST_F(AnimationTest, AKeyMaySwitchOffTheAnimatedObjectItself) {
    // The active track comes first, so at 0.2 s the object goes off while the scale track of the
    // same clip is still to be handled. Animation and Animator both run this clip on the one
    // object.
    json blink = {{"name", "Blink"}, {"tracks", {{{"property", "active"}, {"keys", {{0, 1}, {0.2, 0}}}},
                                                 {{"property", "scale.x"}, {"keys", {{0, 1}, {0.2, 3}}}}}}};
    GameObject* g = load({{"name", "Flash"},
                          {"components",
                           {{{"type", "Animation"}, {"fields", {{"inlineClips", {blink}}}}},
                            {{"type", "Animator"},
                             {"fields", {{"states", {{{"name", "Blink"}, {"motion", blink}}}}}}}}}});
    seconds(0.3);
    EXPECT_FALSE(g->activeSelf());
    EXPECT_FALSE(g->getComponent<Animation>()->isPlaying());
    g->setActive(true);  // both start over
    // Checked before any frame runs: activation itself starts the clip again.
    EXPECT_TRUE(g->getComponent<Animation>()->isPlaying());
    seconds(0.3);
    EXPECT_FALSE(g->activeSelf());
}

TEST_F(AnimationTest, ABarrierOpensAndCloses) {
    json open = {{"tracks", {{{"property", "rotation"}, {"keys", {{0, 0, 0, 0}, {1, 0, 0, 80}}}}}}};
    json close = {{"tracks", {{{"property", "rotation"}, {"keys", {{0, 0, 0, 80}, {1, 0, 0, 0}}}}}}};
    // Closed has no motion and is listed first, so the barrier rests there until a clip is asked
    // for by name.
    GameObject* g = load({{"name", "poll"},
                          {"components",
                           {{{"type", "Animator"},
                             {"fields", {{"states", {{{"name", "Closed"}}, {{"name", "PollOpen"}, {"motion", open}},
                                                     {{"name", "PollClose"}, {"motion", close}}}}}}}}}});
    auto* anim = g->getComponent<Animator>();
    anim->play("PollOpen");
    seconds(0.5);
    anim->play("PollOpen");  // a second contact while opening does not restart it
    // 0.5 + 0.6 = 1.1 s covers the 1 s clip. Had the second play restarted it, only 0.6 s would
    // have run and the angle would be short of 80.
    seconds(0.6);
    EXPECT_NEAR(g->transform().localEulerAngles().z, 80.0f, 1e-3f);
    anim->play("PollClose");
    seconds(1.1);
    EXPECT_NEAR(g->transform().localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_TRUE(anim->stateFinished());
}

TEST_F(AnimationTest, ClipsCanWriteAnyNumericField) {
    // One track writes a whole-number field, the other a single channel inside a colour.
    json clip = {{"name", "Grow"}, {"tracks", {{{"property", "Text.fontSize"}, {"keys", {{0, 10}, {1, 20}}}},
                                               {{"property", "Text.color.a"}, {"keys", {{0, 0}, {1, 1}}}}}}};
    GameObject* g = load({{"name", "Label"},
                          {"components",
                           {{{"type", "Text"}, {"fields", {{"color", {1, 0, 0, 1}}}}},
                            {{"type", "Animation"}, {"fields", {{"inlineClips", {clip}}}}}}}});
    seconds(0.5);
    auto* text = g->getComponent<Text>();
    EXPECT_EQ(text->fontSize, 10);  // whole numbers step from key to key
    // A frame moves alpha by 1/60, about 0.017, so the tolerance allows for one frame either way.
    EXPECT_NEAR(text->color.a, 0.5f, 0.02f);
    // Writing the alpha channel leaves the other channels as the scene set them.
    EXPECT_FLOAT_EQ(text->color.r, 1.0f);
    seconds(0.6);
    EXPECT_EQ(text->fontSize, 20);
}
