// Playback on the silent backend: play, one-shots, loops, mute, pitch, pause, seeking.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "support/TestSupport.h"

namespace {

using sky::AudioSource;
using sky::AudioVoice;
using AudioSourceTest = audiotest::AudioTest;
using audiotest::clip;

TEST_F(AudioSourceTest, PlayLastsTheClipsLengthAndFollowsTheObject) {
    AudioSource* s = source("Horn", clip("horn", 0.5));
    s->transform().setPosition({1, 2, 3});
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(sky::Log::contains("Audio: play \"horn\" on Horn"));
    const AudioVoice* v = voice(s);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->clipName, "horn");
    EXPECT_EQ(v->sourcePath, "Horn");
    EXPECT_FALSE(v->oneShot);
    EXPECT_FALSE(v->loop);
    EXPECT_FLOAT_EQ(v->volume, 1.0f);
    EXPECT_FLOAT_EQ(v->pitch, 1.0f);
    EXPECT_EQ(v->position, glm::vec3(1, 2, 3));

    // Frames are 1/60 s long, so six of them are 0.1 s. The tolerance covers the rounding of
    // summing frame times in floats.
    engine.frames(6);
    EXPECT_NEAR(s->time(), 0.1f, 1e-4);
    s->transform().setPosition({-4, 0, 9});
    engine.frames(1);
    // The voice is looked up again rather than read through v, because voice() returns a pointer
    // into the system's own list of active voices, which running frames may change.
    EXPECT_EQ(voice(s)->position, glm::vec3(-4, 0, 9));

    engine.frames(22);  // 29 frames: 0.483 s
    EXPECT_TRUE(s->isPlaying());
    engine.frames(1);   // 0.5 s: over
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(audio().activeVoices().empty());
    // A source whose clip has run out reads time 0, not the clip's length.
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndScaleTheSourceVolume) {
    AudioSource* s = source("Car", clip("engine", 10.0));
    s->volume = 0.5f;
    s->play();
    // A one-shot's own scale multiplies the source's volume: 0.5 * 0.5 gives the 0.25 expected
    // below, and the click without a scale stays at 0.5.
    s->playOneShot(clip("click", 0.1), 0.5f);
    s->playOneShot(clip("click", 0.1));
    s->playOneShot(clip("crash", 0.3));
    // voicesOf() keeps the order of the active list, so index 0 is the clip started by play() and
    // the one-shots follow in the order they were started.
    auto voices = voicesOf(s);
    ASSERT_EQ(voices.size(), 4u);
    EXPECT_FALSE(voices[0]->oneShot);
    EXPECT_TRUE(voices[1]->oneShot);
    EXPECT_FLOAT_EQ(voices[0]->volume, 0.5f);
    EXPECT_FLOAT_EQ(voices[1]->volume, 0.25f);
    EXPECT_FLOAT_EQ(voices[2]->volume, 0.5f);

    engine.frames(6);
    EXPECT_EQ(voicesOf(s).size(), 2u);  // both clicks are over, the crash goes on
    // With the six frames above this makes 18, or 0.3 s, exactly the crash's length, so only the
    // long engine clip is left.
    engine.frames(12);
    ASSERT_EQ(voicesOf(s).size(), 1u);
    EXPECT_EQ(voice(s)->clipName, "engine");

    s->playOneShot(clip("click", 0.1));
    s->stop();  // stops the clip and the one-shots
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(voicesOf(s).empty());
}

TEST_F(AudioSourceTest, AOneShotAloneKeepsTheSourcePlayingUntilItEnds) {
    // The source has no clip at all, so isPlaying() can only be true because of the one-shot. Its
    // 0.05 s are over after three frames.
    AudioSource* s = source("Ui", nullptr);
    s->playOneShot(clip("click4", 0.05));
    EXPECT_TRUE(s->isPlaying());
    engine.frames(3);
    EXPECT_FALSE(s->isPlaying());
    // The history still shows it after it ended.
    ASSERT_FALSE(audio().history().empty());
    EXPECT_EQ(audio().history().back().clipName, "click4");
    EXPECT_TRUE(audio().history().back().oneShot);
}

TEST_F(AudioSourceTest, LoopsKeepPlayingUntilStopped) {
    AudioSource* s = source("Engine", clip("loop", 0.25));
    s->loop = true;
    s->play();
    engine.frames(100);  // 1.67 s: more than six times round
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(voice(s)->loop);
    // 100 frames are 1.667 s. Six passes of 0.25 s take 1.5 s of that, so the time wraps to about
    // 0.167 s.
    EXPECT_NEAR(s->time(), std::fmod(100.0 / 60.0, 0.25), 1e-3);

    // Turning the loop off lets the current pass finish.
    s->loop = false;
    // About 0.083 s of the pass remain, which is five frames, so fifteen are enough for it to run
    // out.
    engine.frames(15);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->play();
    engine.frames(30);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(audio().activeVoices().empty());
}

TEST_F(AudioSourceTest, MutedSourcesPlaySilentlyAndKeepTheirTime) {
    AudioSource* loud = source("Loud", clip("a", 0.5));
    AudioSource* muted = source("Muted", clip("a", 0.5));
    muted->mute = true;
    // Both clips have the same length and start together, so the loud source is the reference for
    // the muted one's time.
    loud->play();
    muted->play();
    EXPECT_FLOAT_EQ(voice(muted)->volume, 0.0f);
    EXPECT_TRUE(voice(muted)->muted);
    EXPECT_TRUE(muted->isPlaying());
    muted->playOneShot(clip("b", 0.2));
    EXPECT_FLOAT_EQ(voicesOf(muted)[1]->volume, 0.0f);  // one-shots too

    engine.frames(10);
    muted->mute = false;
    // The voice's volume is read after a frame has run with the new setting.
    engine.frames(1);
    EXPECT_FLOAT_EQ(voice(muted)->volume, 1.0f);
    EXPECT_FLOAT_EQ(muted->time(), loud->time());
    // This makes 30 frames, or 0.5 s. Both end together, so muting neither held nor shortened the
    // clip.
    engine.frames(19);
    EXPECT_FALSE(loud->isPlaying());
    EXPECT_FALSE(muted->isPlaying());
}

TEST_F(AudioSourceTest, PitchChangesSpeedWhilePlaying) {
    AudioSource* fast = source("Fast", clip("rev", 0.5));
    fast->pitch = 2.0f;
    fast->play();
    // At pitch 2 a frame covers 1/30 s of the clip: 14 frames reach 0.467 s of 0.5, and the
    // fifteenth ends it.
    engine.frames(14);
    EXPECT_TRUE(fast->isPlaying());
    engine.frames(1);  // 0.25 s at double speed
    EXPECT_FALSE(fast->isPlaying());

    AudioSource* motor = source("Motor", clip("rev", 10.0));
    motor->loop = true;
    motor->play();
    motor->pitch = 1.5f;  // the motor raises it with the revs
    engine.frames(1);
    EXPECT_FLOAT_EQ(voice(motor)->pitch, 1.5f);
    // A voice's pitch is held between 0 and 3: 7 becomes 3, and -1 below becomes 0 rather than
    // playing backwards.
    motor->pitch = 7.0f;
    engine.frames(1);
    EXPECT_FLOAT_EQ(voice(motor)->pitch, 3.0f);
    motor->pitch = -1.0f;
    engine.frames(1);
    EXPECT_FLOAT_EQ(voice(motor)->pitch, 0.0f);
    float held = motor->time();
    engine.frames(5);
    EXPECT_FLOAT_EQ(motor->time(), held);  // pitch 0 stands still
}

TEST_F(AudioSourceTest, PauseKeepsThePlaceAndPlayOrUnpauseResumes) {
    AudioSource* s = source("Music", clip("music", 1.0));
    s->play();
    engine.frames(12);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // Half a second passes while paused, yet the time stays at the 0.2 s reached by the first 12
    // frames.
    engine.frames(30);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    engine.frames(6);
    EXPECT_NEAR(s->time(), 0.3f, 1e-4);
    s->pause();
    s->play();  // resumes rather than restarts
    EXPECT_NEAR(s->time(), 0.3f, 1e-4);
    // Unlike pause(), stop() gives up the place, so the next play() begins at 0.
    s->stop();
    s->play();  // from the start again
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, SetTimeSeeksOrSetsWhereTheNextPlayStarts) {
    AudioSource* s = source("Music", clip("music", 1.0));
    // Nothing plays yet, so the time is kept as the offset for the next play(). From 0.75 s of a 1
    // s clip, 15 frames reach the end.
    s->setTime(0.75f);
    s->play();
    EXPECT_FLOAT_EQ(s->time(), 0.75f);
    // Starting at an offset does not mark the voice as seeked.
    EXPECT_TRUE(voice(s)->seeked == false);
    engine.frames(15);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_EQ(s->time(), 0.0f);  // the start offset was used once
    s->setTime(0.5f);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    // A time past the end is held to the clip's length, 1.0 s, and the next frame then finds the
    // clip over.
    s->setTime(9.0f);
    EXPECT_FLOAT_EQ(s->time(), 1.0f);
    engine.frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipOfAPlayingSourceStopsIt) {
    // The engine start then the running engine, on one looping source.
    AudioSource* s = source("Engine", clip("start", 2.5));
    s->loop = true;
    s->play();
    engine.frames(10);
    s->clip = clip("running", 1.0);
    // The swap stops the old voice once a frame has run. The new clip does not start by itself; it
    // needs the play() below.
    engine.frames(1);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_EQ(voice(s)->clipName, "running");
    // Two seconds are twice the new clip's length, so it plays on only because the loop setting
    // outlived the change of clip.
    engine.frames(120);
    EXPECT_TRUE(s->isPlaying());
}

}  // namespace
