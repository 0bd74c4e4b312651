// The game's committed sounds: every clip resource loads, is small, and is audible;
// the loops join up without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

using sky::AudioClip;

std::shared_ptr<AudioClip> load(const std::string& name) {
    // Set on each load, so every test can run alone and in any order. The macro has to come from
    // the build.
    sky::Resources::setAssetsDir(SKYWAY_ASSETS_DIR);
    return sky::Resources::load<AudioClip>(name);
}

TEST(SoundAssets, EveryClipResourceLoadsSmallMonoAndAudible) {
    sky::Log::setEcho(false);
    const char* names[] = {"click4", "RingSound", "Audience applauding", "Coin", "EngineStart", "EngineLoop",
                           "Crash", "TyreScreech", "Boost", "GlassBreak", "WheelRoll", "MenuMusic"};
    for (const char* name : names) {
        auto clip = load(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->channels(), 1) << name;
        EXPECT_TRUE(clip->frequency() == 22050 || clip->frequency() == 44100) << name;
        // The size as a 16-bit mono WAV: two bytes a sample and a 44-byte header. The limit of
        // 204800 bytes allows about 4.6 s at 22050 Hz.
        EXPECT_LT(clip->samples() * 2 + 44, 200 * 1024) << name;
        int peak = 0;
        for (int16_t v : clip->sound().samples) peak = std::max(peak, std::abs((int)v));
        EXPECT_GT(peak, 10000) << name;
        EXPECT_LT(peak, 32767) << name << " clips";
    }
}

TEST(SoundAssets, LoopsJoinWithoutAJump) {
    for (const char* name : {"EngineLoop", "TyreScreech", "WheelRoll", "MenuMusic"}) {
        auto clip = load(name);
        ASSERT_TRUE(clip) << name;
        const auto& s = clip->sound().samples;
        std::vector<int> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        // In a loop the last sample is followed by the first, so this is the step heard where the
        // passes meet.
        int seam = std::abs(s.front() - s.back());
        // The seam may be no larger than the step at the 99.9% mark of the sorted list. For 22050
        // samples there are 22049 steps and the index is 22026, so only the 22 largest lie beyond
        // it. A few sharp steps inside the clip therefore do not excuse a bad join.
        EXPECT_LE(seam, steps[steps.size() * 999 / 1000]) << name;
    }
}

}  // namespace
