#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/TestSupport.h"

namespace {

using sky::AudioListener;
using sky::AudioSource;
using sky::AudioSystem;
using sky::AudioVoice;
using audiotest::clip;

class AudioSourceTest : public ::testing::Test {
protected:
    skytest::EngineFixture engine;  // 1/60 s frames, silent backend

    AudioSystem& audio() { return *engine.loop().system<AudioSystem>(); }

    AudioSource* source(const char* name, std::shared_ptr<sky::AudioClip> c) {
        auto* s = sky::createGameObject(name)->addComponent<AudioSource>();
        s->clip = std::move(c);
        return s;
    }
    std::vector<const AudioVoice*> voicesOf(const AudioSource* s) {
        std::vector<const AudioVoice*> out;
        for (const auto& v : audio().activeVoices())
            if (v.source.get() == s) out.push_back(&v);
        return out;
    }
    const AudioVoice* voice(const AudioSource* s) {
        auto all = voicesOf(s);
        return all.empty() ? nullptr : all.front();
    }
};

TEST_F(AudioSourceTest, HeadlessEnginesPlayOnTheSilentBackend) {
    ASSERT_NE(engine.loop().system("audio"), nullptr);
    EXPECT_EQ(AudioSystem::instance(), &audio());
    EXPECT_STREQ(audio().backendName(), "silent");
}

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

    engine.frames(6);
    EXPECT_NEAR(s->time(), 0.1f, 1e-4);
    s->transform().setPosition({-4, 0, 9});
    engine.frames(1);
    EXPECT_EQ(voice(s)->position, glm::vec3(-4, 0, 9));

    engine.frames(22);  // 29 frames: 0.483 s
    EXPECT_TRUE(s->isPlaying());
    engine.frames(1);   // 0.5 s: over
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(audio().activeVoices().empty());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndScaleTheSourceVolume) {
    AudioSource* s = source("Car", clip("engine", 10.0));
    s->volume = 0.5f;
    s->play();
    s->playOneShot(clip("click", 0.1), 0.5f);
    s->playOneShot(clip("click", 0.1));
    s->playOneShot(clip("crash", 0.3));
    auto voices = voicesOf(s);
    ASSERT_EQ(voices.size(), 4u);
    EXPECT_FALSE(voices[0]->oneShot);
    EXPECT_TRUE(voices[1]->oneShot);
    EXPECT_FLOAT_EQ(voices[0]->volume, 0.5f);
    EXPECT_FLOAT_EQ(voices[1]->volume, 0.25f);
    EXPECT_FLOAT_EQ(voices[2]->volume, 0.5f);

    engine.frames(6);
    EXPECT_EQ(voicesOf(s).size(), 2u);  // both clicks are over, the crash goes on
    engine.frames(12);
    ASSERT_EQ(voicesOf(s).size(), 1u);
    EXPECT_EQ(voice(s)->clipName, "engine");

    s->playOneShot(clip("click", 0.1));
    s->stop();  // stops the clip and the one-shots
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(voicesOf(s).empty());
}

TEST_F(AudioSourceTest, AOneShotAloneKeepsTheSourcePlayingUntilItEnds) {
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
    EXPECT_NEAR(s->time(), std::fmod(100.0 / 60.0, 0.25), 1e-3);

    // Turning the loop off lets the current pass finish.
    s->loop = false;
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
    loud->play();
    muted->play();
    EXPECT_FLOAT_EQ(voice(muted)->volume, 0.0f);
    EXPECT_TRUE(voice(muted)->muted);
    EXPECT_TRUE(muted->isPlaying());
    muted->playOneShot(clip("b", 0.2));
    EXPECT_FLOAT_EQ(voicesOf(muted)[1]->volume, 0.0f);  // one-shots too

    engine.frames(10);
    muted->mute = false;
    engine.frames(1);
    EXPECT_FLOAT_EQ(voice(muted)->volume, 1.0f);
    EXPECT_FLOAT_EQ(muted->time(), loud->time());
    engine.frames(19);
    EXPECT_FALSE(loud->isPlaying());
    EXPECT_FALSE(muted->isPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeScalesEverySoundAtOnce) {
    AudioSource* s = source("Music", clip("music", 5.0));
    s->volume = 0.8f;
    s->play();
    s->playOneShot(clip("click", 1.0), 0.5f);
    AudioListener::setVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    EXPECT_FLOAT_EQ(voicesOf(s)[0]->volume, 0.4f);
    EXPECT_FLOAT_EQ(voicesOf(s)[1]->volume, 0.2f);
    engine.frames(2);
    EXPECT_FLOAT_EQ(voicesOf(s)[0]->volume, 0.4f);

    // New sounds start at the listener volume; it is clamped to 0..1.
    AudioSource* t = source("Later", clip("later", 1.0));
    t->play();
    EXPECT_FLOAT_EQ(voice(t)->volume, 0.5f);
    AudioListener::setVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::setVolume(-1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FLOAT_EQ(voice(t)->volume, 0.0f);
    EXPECT_TRUE(t->isPlaying());  // silent, still playing
}

TEST_F(AudioSourceTest, AFreshEngineStartsAtFullListenerVolume) {
    AudioListener::setVolume(0.2f);
    AudioListener::setPaused(true);
    skytest::EngineFixture another;
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(AudioListener::paused());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySound) {
    AudioSource* s = source("Music", clip("music", 0.5));
    s->play();
    engine.frames(6);
    AudioListener::setPaused(true);
    engine.frames(60);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 1e-4);
    AudioListener::setPaused(false);
    engine.frames(23);
    EXPECT_TRUE(s->isPlaying());
    engine.frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, TheListenerEnabledLastHears) {
    auto* camera = sky::createGameObject("Main Camera");
    auto* cameraEars = camera->addComponent<AudioListener>();
    EXPECT_EQ(audio().listener(), cameraEars);
    auto* car = sky::createGameObject("Car");
    auto* carEars = car->addComponent<AudioListener>();
    EXPECT_EQ(audio().listener(), carEars);
    car->setActive(false);
    EXPECT_EQ(audio().listener(), cameraEars);
    sky::destroyImmediate(*camera);
    EXPECT_EQ(audio().listener(), nullptr);
}

TEST_F(AudioSourceTest, PlayClipAtPointLeavesATemporaryObjectThatCleansUp) {
    sky::Time::setTimeScale(0.0f);  // a paused game still hears its clicks end
    AudioSource* s = AudioSource::playClipAtPoint(clip("click4", 0.1), {5, 6, 7}, 0.6f);
    ASSERT_TRUE(s);
    sky::Ref<sky::GameObject> temp = &s->gameObject();
    EXPECT_EQ(temp->name(), "One shot audio");
    EXPECT_EQ(temp->transform().position(), glm::vec3(5, 6, 7));
    const AudioVoice* v = voice(s);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->clipName, "click4");
    EXPECT_FLOAT_EQ(v->volume, 0.6f);
    EXPECT_FLOAT_EQ(v->spatialBlend, 1.0f);
    EXPECT_EQ(v->position, glm::vec3(5, 6, 7));

    engine.frames(5);
    EXPECT_TRUE(temp);
    engine.frames(1);  // 0.1 s: the clip is over and its object goes
    EXPECT_FALSE(temp);
    EXPECT_TRUE(audio().activeVoices().empty());
    sky::Time::setTimeScale(1.0f);

    EXPECT_EQ(AudioSource::playClipAtPoint(nullptr, {0, 0, 0}), nullptr);  // a missing clip is silent
    EXPECT_EQ(sky::GameObject::find("One shot audio"), nullptr);
}

TEST_F(AudioSourceTest, PitchChangesSpeedWhilePlaying) {
    AudioSource* fast = source("Fast", clip("rev", 0.5));
    fast->pitch = 2.0f;
    fast->play();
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
    engine.frames(30);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    engine.frames(6);
    EXPECT_NEAR(s->time(), 0.3f, 1e-4);
    s->pause();
    s->play();  // resumes rather than restarts
    EXPECT_NEAR(s->time(), 0.3f, 1e-4);
    s->stop();
    s->play();  // from the start again
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, SetTimeSeeksOrSetsWhereTheNextPlayStarts) {
    AudioSource* s = source("Music", clip("music", 1.0));
    s->setTime(0.75f);
    s->play();
    EXPECT_FLOAT_EQ(s->time(), 0.75f);
    EXPECT_TRUE(voice(s)->seeked == false);
    engine.frames(15);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_EQ(s->time(), 0.0f);  // the start offset was used once
    s->setTime(0.5f);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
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
    engine.frames(1);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_EQ(voice(s)->clipName, "running");
    engine.frames(120);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndTheObjectsLifeDecideWhatPlays) {
    audiotest::writeWav(engine.assets() / "resources" / "Music.wav", audiotest::tone(1.0, 22050));
    engine.writeScene(0, "Menu", {{"objects", {
        {{"name", "DriveCamera"}, {"components", {{{"type", "AudioSource"}, {"fields", {{"clip", "Music"}, {"loop", true}}}}}}},
        {{"name", "Quiet"}, {"components", {{{"type", "AudioSource"}, {"fields", {{"clip", "Music"}, {"playOnAwake", false}}}}}}},
    }}});
    sky::SceneManager::loadSceneNow(0);
    auto* camera = sky::GameObject::find("DriveCamera");
    auto* music = camera->getComponent<AudioSource>();
    auto* quiet = sky::GameObject::find("Quiet")->getComponent<AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());

    engine.frames(30);
    camera->setActive(false);
    EXPECT_FALSE(music->isPlaying());
    sky::Log::clear();
    music->play();  // an inactive source cannot play
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(sky::Log::contains("cannot play on the disabled audio source of DriveCamera"));
    camera->setActive(true);  // enabled again: from the start
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->time(), 0.0f);

    music->setEnabled(false);
    EXPECT_FALSE(music->isPlaying());
    music->setEnabled(true);
    EXPECT_TRUE(music->isPlaying());

    sky::destroyImmediate(*camera);
    EXPECT_TRUE(audio().activeVoices().empty());

    // A scene change silences the old scene's sounds.
    quiet->play();
    EXPECT_EQ(audio().activeVoices().size(), 1u);
    sky::SceneManager::loadSceneNow(0);
    engine.frames(1);
    ASSERT_EQ(audio().activeVoices().size(), 1u);  // only the new scene's music
    EXPECT_EQ(audio().activeVoices()[0].sourcePath, "DriveCamera");
}

TEST_F(AudioSourceTest, TooManySoundsAtOnceDropTheExtraOnesWithOneWarning) {
    AudioSource* s = source("Spam", nullptr);
    auto c = clip("click", 1.0);
    for (int i = 0; i < 200; ++i) s->playOneShot(c);
    EXPECT_EQ(audio().activeVoices().size(), AudioSystem::kMaxVoices);
    int warnings = 0;
    for (const auto& line : sky::Log::lines())
        if (line.find("extra ones are dropped") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    engine.frames(60);
    EXPECT_TRUE(audio().activeVoices().empty());
    s->playOneShot(c);
    EXPECT_EQ(audio().activeVoices().size(), 1u);
}

}  // namespace
