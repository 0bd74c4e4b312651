// Listener volume and pause, the heard-from listener, temporary one-shot objects,
// and what scenes and object lifetimes start and stop.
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
using AudioPlaybackTest = audiotest::AudioTest;
using audiotest::clip;

TEST_F(AudioPlaybackTest, HeadlessEnginesPlayOnTheSilentBackend) {
    ASSERT_NE(engine.loop().system("audio"), nullptr);
    // The fixture registers the audio system with its loop, and the static instance must be that
    // same object.
    EXPECT_EQ(AudioSystem::instance(), &audio());
    EXPECT_STREQ(audio().backendName(), "silent");
}

TEST_F(AudioPlaybackTest, ListenerVolumeScalesEverySoundAtOnce) {
    AudioSource* s = source("Music", clip("music", 5.0));
    s->volume = 0.8f;
    s->play();
    s->playOneShot(clip("click", 1.0), 0.5f);
    AudioListener::setVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    // The voice volume is source times listener, 0.8 * 0.5 = 0.4. The one-shot has its own factor
    // too: 0.8 * 0.5 * 0.5 = 0.2. Both are read before any frame runs, so setVolume reaches
    // playing voices directly.
    EXPECT_FLOAT_EQ(voicesOf(s)[0]->volume, 0.4f);
    EXPECT_FLOAT_EQ(voicesOf(s)[1]->volume, 0.2f);
    engine.frames(2);
    // Still 0.4 after two frames: the listener volume is not multiplied in again on each update.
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

TEST_F(AudioPlaybackTest, AFreshEngineStartsAtFullListenerVolume) {
    AudioListener::setVolume(0.2f);
    AudioListener::setPaused(true);
    // Volume and pause are static and outlive a single engine. Starting a second one while the
    // first still exists must put both back to their defaults.
    skytest::EngineFixture another;
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(AudioListener::paused());
}

TEST_F(AudioPlaybackTest, ListenerPauseHoldsEverySound) {
    AudioSource* s = source("Music", clip("music", 0.5));
    s->play();
    engine.frames(6);
    AudioListener::setPaused(true);
    engine.frames(60);
    EXPECT_TRUE(s->isPlaying());
    // 6 frames are 0.1 s. The 60 frames under pause add nothing, and the source still counts as
    // playing.
    EXPECT_NEAR(s->time(), 0.1f, 1e-4);
    AudioListener::setPaused(false);
    // The clip of 0.5 s lasts 30 frames. With the 6 from before the pause this makes 29, and the
    // single frame below ends it.
    engine.frames(23);
    EXPECT_TRUE(s->isPlaying());
    engine.frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioPlaybackTest, TheListenerEnabledLastHears) {
    auto* camera = sky::createGameObject("Main Camera");
    auto* cameraEars = camera->addComponent<AudioListener>();
    EXPECT_EQ(audio().listener(), cameraEars);
    auto* car = sky::createGameObject("Car");
    auto* carEars = car->addComponent<AudioListener>();
    EXPECT_EQ(audio().listener(), carEars);
    // Switching off the current listener hands hearing back to the one enabled before it.
    car->setActive(false);
    EXPECT_EQ(audio().listener(), cameraEars);
    sky::destroyImmediate(*camera);
    // The camera is gone and the car is still inactive, so no listener is left to fall back on.
    EXPECT_EQ(audio().listener(), nullptr);
}

TEST_F(AudioPlaybackTest, PlayClipAtPointLeavesATemporaryObjectThatCleansUp) {
    sky::Time::setTimeScale(0.0f);  // a paused game still hears its clicks end
    AudioSource* s = AudioSource::playClipAtPoint(clip("click4", 0.1), {5, 6, 7}, 0.6f);
    ASSERT_TRUE(s);
    // A Ref turns false when its object is destroyed. The plain pointer `s` must not be used once
    // the clip is over.
    sky::Ref<sky::GameObject> temp = &s->gameObject();
    EXPECT_EQ(temp->name(), "One shot audio");
    EXPECT_EQ(temp->transform().position(), glm::vec3(5, 6, 7));
    const AudioVoice* v = voice(s);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->clipName, "click4");
    EXPECT_FLOAT_EQ(v->volume, 0.6f);
    // The sound is fully placed in space, so the position of the temporary object matters.
    EXPECT_FLOAT_EQ(v->spatialBlend, 1.0f);
    EXPECT_EQ(v->position, glm::vec3(5, 6, 7));

    // 5 frames are about 0.083 s, short of the clip's 0.1 s. The sixth reaches it, although the
    // time scale is 0.
    engine.frames(5);
    EXPECT_TRUE(temp);
    engine.frames(1);  // 0.1 s: the clip is over and its object goes
    EXPECT_FALSE(temp);
    EXPECT_TRUE(audio().activeVoices().empty());
    sky::Time::setTimeScale(1.0f);

    // Without a clip no temporary object is made, as the search below confirms.
    EXPECT_EQ(AudioSource::playClipAtPoint(nullptr, {0, 0, 0}), nullptr);  // a missing clip is silent
    EXPECT_EQ(sky::GameObject::find("One shot audio"), nullptr);
}

TEST_F(AudioPlaybackTest, PlayOnAwakeAndTheObjectsLifeDecideWhatPlays) {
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

    // Moves the music half a second on, so that a time of 0 after activation really means a new
    // start.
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

    // Disabling only the component stops and restarts the sound just as switching the whole object
    // off and on does.
    music->setEnabled(false);
    EXPECT_FALSE(music->isPlaying());
    music->setEnabled(true);
    EXPECT_TRUE(music->isPlaying());

    sky::destroyImmediate(*camera);
    EXPECT_TRUE(audio().activeVoices().empty());

    // A scene change silences the old scene's sounds.
    quiet->play();
    // The camera's voice ended with its object, so the one voice left is that of Quiet.
    EXPECT_EQ(audio().activeVoices().size(), 1u);
    // Loads the same scene anew. `quiet` belonged to the old one and must not be used after this.
    sky::SceneManager::loadSceneNow(0);
    engine.frames(1);
    // An ASSERT, because the next line reads element 0. The voice's path shows that it comes from
    // the new DriveCamera and not from the old Quiet.
    ASSERT_EQ(audio().activeVoices().size(), 1u);  // only the new scene's music
    EXPECT_EQ(audio().activeVoices()[0].sourcePath, "DriveCamera");
}

TEST_F(AudioPlaybackTest, TooManySoundsAtOnceDropTheExtraOnesWithOneWarning) {
    // The source has no clip of its own; playOneShot brings one with each call.
    AudioSource* s = source("Spam", nullptr);
    auto c = clip("click", 1.0);
    // No frame runs in between, so none of the sounds can end and the calls pile up to the limit.
    for (int i = 0; i < 200; ++i) s->playOneShot(c);
    EXPECT_EQ(audio().activeVoices().size(), AudioSystem::kMaxVoices);
    int warnings = 0;
    for (const auto& line : sky::Log::lines())
        if (line.find("extra ones are dropped") != std::string::npos) ++warnings;
    // Many sounds are dropped in this burst, but the log gets a single line and is not flooded.
    EXPECT_EQ(warnings, 1);
    // 60 frames are the full 1 s of the clip, so every voice ends and its place is free for the
    // next sound.
    engine.frames(60);
    EXPECT_TRUE(audio().activeVoices().empty());
    s->playOneShot(c);
    EXPECT_EQ(audio().activeVoices().size(), 1u);
}

}  // namespace
