// The game's audio components: the engine's intro then loop, the car's six sources by the
// sound switch, and the stored settings read back as the nearest valid choice.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioTestSupport.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/audio/AudioManager.h"
#include "game/audio/CarSound.h"
#include "game/state/StoredSettings.h"

using namespace stunts;

namespace {

// Drives the audio components through the engine frame by frame and compares what the sources
// report with the clips and the stored values. Each test gets its own preference store in a
// temporary directory, installed as the current one, so the code under test reads what the test
// wrote. Time moves only by `engine.frames`, which makes the moment of a clip change exact to a
// few frames.
class GameAudioTest : public audiotest::AudioTest {
protected:
    skytest::TempDir data;
    // Built from `data`, so it has to be declared after it; members are destroyed in reverse, so
    // the store goes before its directory.
    sky::KeyValueStore store{data.path() / "prefs.db"};
    GameAudioTest() { sky::KeyValueStore::setCurrent(&store); }
    // The destructor body runs before the members are destroyed, so the current pointer never
    // refers to a dead store.
    ~GameAudioTest() override { sky::KeyValueStore::setCurrent(nullptr); }

    int playsOf(const std::string& clipName) {
        int n = 0;
        for (const auto& v : audio().history()) n += v.clipName == clipName;
        return n;
    }
};

TEST_F(GameAudioTest, TheIntroPlaysOnceThenTheLoopStartsOnTimeAndRepeatsWithoutRestarting) {
    sky::GameObject* engineObj = sky::createGameObject("Engine Sound");
    auto* src = engineObj->addComponent<sky::AudioSource>();
    // With this off, the first sound has to come from AudioManager and not from the source itself.
    src->playOnAwake = false;
    auto* m = engineObj->addComponent<AudioManager>();
    m->firstClip = audiotest::clip("start", 2.5);
    m->secondClip = audiotest::clip("run", 1.0);
    engine.frames(1);
    ASSERT_NE(voice(src), nullptr);
    EXPECT_EQ(voice(src)->clipName, "start");
    EXPECT_TRUE(src->loop);
    engine.frames(147);  // 2.45 s after the intro started
    EXPECT_EQ(src->clip, m->firstClip);
    // 147 + 4 = 151 frames at 60 a second is about 2.52 s, just past the 2.5 s intro, so the
    // change must fall within these four frames.
    engine.frames(4);
    EXPECT_EQ(src->clip, m->secondClip);
    EXPECT_EQ(voice(src)->clipName, "run");
    engine.frames(300);  // five more seconds: the loop goes round, never started again
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(playsOf("start"), 1);
    EXPECT_EQ(playsOf("run"), 1);
}

TEST_F(GameAudioTest, TheCarsSixSourcesFollowTheStoredSoundSwitch) {
    struct Case {
        const char* what;
        int stored;  // -1: missing
        bool muted;
    };
    // "missing" has to come first: the store is shared by the rounds and no round removes the key.
    for (const Case& c : {Case{"missing", -1, false}, Case{"on", 1, false}, Case{"off", 0, true}, Case{"other", 2, true}}) {
        SCOPED_TRACE(c.what);
        if (c.stored >= 0) store.setInt("Sound", c.stored);
        sky::GameObject* car = sky::createGameObject("Car");
        auto* sound = car->addComponent<CarSound>();
        std::vector<sky::AudioSource*> sources;
        sky::Ref<sky::GameObject>* slots[] = {&sound->tirescreech, &sound->wheelsnd,      &sound->crashsnd,
                                              &sound->boostsnd,    &sound->glassbreaksnd, &sound->engine};
        for (auto* slot : slots) {
            sky::GameObject* o = sky::createGameObject("Sound");
            sources.push_back(o->addComponent<sky::AudioSource>());
            *slot = o;
        }
        // The six sources are assigned before this frame, and neither switch method has been
        // called yet, so the mute state below comes from the stored value alone.
        engine.frames(1);
        for (sky::AudioSource* s : sources) EXPECT_EQ(s->mute, c.muted);
        sound->SoundON();
        for (sky::AudioSource* s : sources) EXPECT_FALSE(s->mute);
        sound->SoundOff();
        for (sky::AudioSource* s : sources) EXPECT_TRUE(s->mute);
    }
}

TEST_F(GameAudioTest, BadStoredSettingsReadAsTheNearestValidOneAndStayStored) {
    sky::Log::clear();
    store.setInt("Quality", 7);
    EXPECT_EQ(StoredSettings::quality(2), 2);
    store.setInt("Quality", -4);
    EXPECT_EQ(StoredSettings::quality(2), 0);
    store.setInt("Quality", 1);
    EXPECT_EQ(StoredSettings::quality(2), 1);
    EXPECT_EQ(store.getInt("Quality", 0), 1);

    store.setFloat("MusicVolume", -3.0f);
    EXPECT_EQ(StoredSettings::volume("MusicVolume", 0.7f), 0.0f);
    store.setFloat("MusicVolume", 1.5f);
    EXPECT_EQ(StoredSettings::volume("MusicVolume", 0.7f), 1.0f);
    // NaN has no nearest valid value, so the default is returned instead of 0 or 1.
    store.setFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(StoredSettings::volume("MusicVolume", 0.7f), 0.7f);
    EXPECT_EQ(StoredSettings::volume("SoundVolume", 1.0f), 1.0f);  // missing: the default, no complaint

    store.setInt("ShadowToggle", 5);
    EXPECT_EQ(StoredSettings::onOff("ShadowToggle", 1), 1);
    // The default is 1, so a result of 0 here shows clamping and not a fall back to the default.
    store.setInt("ShadowToggle", -2);
    EXPECT_EQ(StoredSettings::onOff("ShadowToggle", 1), 0);

    EXPECT_EQ(StoredSettings::gameMode(), "");  // missing: nothing highlighted
    store.setString("GameMode", "Joystick");
    // An unknown word reads as "Button", while a missing key reads as empty; the stored word is
    // left as it was.
    EXPECT_EQ(StoredSettings::gameMode(), "Button");
    EXPECT_EQ(store.getString("GameMode", ""), "Joystick");
    store.setString("GameMode", "Steer");
    EXPECT_EQ(StoredSettings::gameMode(), "Steer");

    EXPECT_TRUE(sky::Log::contains("stored \"Quality\" 7 is not valid; showing 2"));
    EXPECT_TRUE(sky::Log::contains("stored \"MusicVolume\" NaN is not valid; showing 0.7"));
    EXPECT_FALSE(sky::Log::contains("\"SoundVolume\""));
}

}  // namespace
