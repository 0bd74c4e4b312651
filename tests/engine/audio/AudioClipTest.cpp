/*
 * Writes small wave and JSON files into a temporary engine's assets and checks what loading them
 * as clips gives. A clip name leads either to a wave file in the resources folder or to a JSON
 * file that points to a wave file elsewhere in the assets. A clip that cannot be loaded comes back
 * empty with a log line giving the reason. The last test goes the same way through a scene file,
 * where a component's clip field holds a resource name.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "support/TestSupport.h"

namespace {

using sky::AudioClip;
using sky::Resources;

class AudioClipTest : public ::testing::Test {
protected:
    skytest::EngineFixture engine;
    // Resource names are looked up in this folder, while the paths inside clip JSON files start
    // one level up, at the assets folder.
    std::filesystem::path resources() const { return engine.assets() / "resources"; }
};

TEST_F(AudioClipTest, LoadsAWavInResourcesOrAJsonPointingIntoTheAssets) {
    audiotest::writeWav(resources() / "Beep.wav", audiotest::tone(0.25, 22050));
    audiotest::writeWav(engine.assets() / "sounds" / "click.wav", audiotest::tone(0.5, 44100));
    engine.writeResource("click4", {{"audioClip", "sounds/click.wav"}});
    engine.writeResource("Nested/Chime", {{"audioClip", "sounds/click.wav"}});

    auto beep = Resources::load<AudioClip>("Beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->resourceName(), "Beep");
    EXPECT_EQ(beep->frequency(), 22050);
    EXPECT_EQ(beep->channels(), 1);
    // 0.25 s at 22050 Hz is 5512.5 samples, which the tone rounds up to 5513. The clip is thus
    // slightly longer than 0.25 s, so its length is compared with a tolerance. The 0.5 s at 44100
    // Hz come out whole.
    EXPECT_EQ(beep->samples(), 5513);
    EXPECT_NEAR(beep->length(), 0.25f, 1e-4);

    auto click = Resources::load<AudioClip>("click4");
    ASSERT_TRUE(click);
    // The clip goes by the name it was asked for, not by click.wav, the file the JSON points to.
    EXPECT_EQ(click->resourceName(), "click4");
    EXPECT_EQ(click->frequency(), 44100);
    EXPECT_FLOAT_EQ(click->length(), 0.5f);
    EXPECT_EQ(Resources::load<AudioClip>("click4"), click);  // cached
    EXPECT_TRUE(Resources::load<AudioClip>("Nested/Chime"));
}

TEST_F(AudioClipTest, BrokenOrMissingClipsGiveNothingAndALogLine) {
    // A good wave file, so PointsAbsolute can only fail because of the form of its path.
    audiotest::writeWav(engine.assets() / "sounds" / "ok.wav", audiotest::tone(0.1, 22050));
    std::ofstream(engine.assets() / "sounds" / "bad.wav") << "not a wave";
    std::ofstream(resources() / "Corrupt.wav") << "RIFF";
    engine.writeResource("PointsAtJunk", {{"audioClip", "sounds/bad.wav"}});
    engine.writeResource("PointsOutside", {{"audioClip", "../outside.wav"}});
    engine.writeResource("PointsAbsolute", {{"audioClip", (engine.assets() / "sounds" / "ok.wav").string()}});
    // No such text file is written. The expected message is about the path, so the ending is
    // checked before the file is opened.
    engine.writeResource("PointsAtText", {{"audioClip", "sounds/ok.txt"}});
    engine.writeResource("PointsNowhere", {{"audioClip", "sounds/gone.wav"}});
    // Valid JSON, but of another kind of resource: it has no audioClip entry.
    engine.writeResource("NotAClip", {{"template", {{"name", "x"}}}});

    const struct {
        const char* name;
        const char* logged;
    } cases[] = {
        {"Missing", "no clip named \"Missing\""},
        {"Corrupt", "not a WAVE file"},
        {"PointsAtJunk", "bad.wav: not a WAVE file"},
        {"PointsOutside", "not a .wav path inside the assets folder"},
        {"PointsAbsolute", "not a .wav path inside the assets folder"},
        {"PointsAtText", "not a .wav path inside the assets folder"},
        {"PointsNowhere", "cannot read"},
        {"NotAClip", "not a clip resource"},
    };
    for (const auto& c : cases) {
        // Several cases expect the same text, so a line left by an earlier case must not count for
        // a later one.
        sky::Log::clear();
        EXPECT_FALSE(Resources::load<AudioClip>(c.name)) << c.name;
        EXPECT_TRUE(sky::Log::contains(c.logged)) << c.name << " should log: " << c.logged;
    }
}

// The scene stores only the name "Music"; the load has to turn it into the clip itself.
TEST_F(AudioClipTest, SceneFilesSetClipFieldsByResourceName) {
    audiotest::writeWav(resources() / "Music.wav", audiotest::tone(2.0, 22050));
    engine.writeScene(0, "Menu", {{"objects", {{{"name", "DriveCamera"},
        {"components", {{{"type", "AudioSource"},
            {"fields", {{"clip", "Music"}, {"loop", true}, {"volume", 0.7}, {"playOnAwake", false}}}}}}}}}});
    sky::SceneManager::loadSceneNow(0);
    auto* source = sky::GameObject::find("DriveCamera")->getComponent<sky::AudioSource>();
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->resourceName(), "Music");
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0.7f);
    // playOnAwake is off in the scene, so loading sets the fields without starting a sound.
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
