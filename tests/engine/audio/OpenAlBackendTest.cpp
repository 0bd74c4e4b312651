// The device backend, on OpenAL Soft's null output so it runs without sound hardware.
// OpenAL reads its driver list once per process: these tests set it before any other
// OpenAL call, and the fallback test runs in a fresh process of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "support/TestSupport.h"

namespace {

using sky::AudioSource;
using sky::AudioSystem;
using sky::OpenAlBackend;

// Asks OpenAL for a source's play state. A failed query leaves the 0 it starts with, which is none
// of OpenAL's source states, so the comparisons in the tests fail rather than pass by chance.
ALint stateOf(ALuint source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

TEST(OpenAlBackend, PlaysVoicesOnTheDeviceAndFreesWhatItNoLongerNeeds) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string error;
    auto device = OpenAlBackend::open(error);
    if (!device) GTEST_SKIP() << "OpenAL's null output is not available: " << error;
    // The audio system takes ownership of the backend below. This plain pointer is kept to read
    // its counters and is good only while the system holds that backend.
    OpenAlBackend* al = device.get();

    skytest::EngineFixture engine;
    AudioSystem& audio = *engine.loop().system<AudioSystem>();
    audio.setBackend(std::move(device));
    EXPECT_STREQ(audio.backendName(), "openal");

    sky::createGameObject("Ears")->addComponent<sky::AudioListener>();
    auto* s = sky::createGameObject("Car")->addComponent<AudioSource>();
    s->clip = sky::AudioClip::create("engine", audiotest::tone(2.0, 22050));
    s->loop = true;
    s->spatialBlend = 1.0f;
    s->transform().setPosition({3, 0, 4});
    s->play();
    auto click = sky::AudioClip::create("click", audiotest::tone(0.1, 22050));
    s->playOneShot(click);
    s->playOneShot(click);
    engine.frames(1);
    ASSERT_EQ(audio.activeVoices().size(), 3u);
    EXPECT_EQ(al->sourceCount(), 3u);
    EXPECT_EQ(al->bufferCount(), 2u);  // the two clicks share one buffer
    // The looping clip was started first, so it is voice 0. sourceOf() leads from the voice's id
    // to the OpenAL source name, and 0 is never a valid name for one.
    ALuint engineSource = al->sourceOf(audio.activeVoices()[0].id);
    ASSERT_NE(engineSource, 0u);
    EXPECT_EQ(stateOf(engineSource), AL_PLAYING);
    ALint looping = 0;
    alGetSourcei(engineSource, AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_TRUE);
    ALfloat x, y, z;
    alGetSource3f(engineSource, AL_POSITION, &x, &y, &z);
    EXPECT_EQ(glm::vec3(x, y, z), glm::vec3(3, 0, -4));  // OpenAL's frame faces -Z

    s->volume = 0.5f;
    // The source's and the listener's volumes multiply: 0.5 * 0.5 gives a gain of 0.25. The source
    // is 5 units from the origin, but that distance does not show in AL_GAIN.
    sky::AudioListener::setVolume(0.5f);
    engine.frames(1);
    ALfloat gain = 0;
    alGetSourcef(engineSource, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.25f);

    s->pause();
    engine.frames(1);
    EXPECT_EQ(stateOf(engineSource), AL_PAUSED);
    s->unPause();
    // Both changes fall before the same frame, so the source stays paused, now because of the
    // listener and no longer because of its own pause.
    sky::AudioListener::setPaused(true);
    engine.frames(1);
    EXPECT_EQ(stateOf(engineSource), AL_PAUSED);
    sky::AudioListener::setPaused(false);
    engine.frames(1);
    EXPECT_EQ(stateOf(engineSource), AL_PLAYING);

    // Six frames are 0.1 s, the full length of a click, so the count holds however far the clicks
    // got earlier.
    engine.frames(6);  // the clicks are over
    EXPECT_EQ(al->sourceCount(), 1u);
    // Drops the test's own hold on the clip. After the next frame only the engine's buffer is
    // left.
    click.reset();
    engine.frames(1);
    EXPECT_EQ(al->bufferCount(), 1u);

    s->stop();
    engine.frames(1);
    EXPECT_EQ(al->sourceCount(), 0u);
    EXPECT_EQ(al->errorCount(), 0);
}

TEST(OpenAlBackend, WindowedRunsWithoutADevicePlaySilentlyWithOneLogLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: OpenAL not yet set up
    // Checks made in the child process would not reach this one, so the block folds its two
    // conditions into the exit code: 0 when the backend is silent and the log line is there, 1
    // otherwise.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            sky::Log::setEcho(false);
            auto backend = AudioSystem::openBackend(false);
            bool ok = std::string(backend->name()) == "silent" &&
                      sky::Log::contains("Audio: no sound device could be opened; playing silently");
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_STREQ(AudioSystem::openBackend(true)->name(), "silent");
}

}  // namespace
