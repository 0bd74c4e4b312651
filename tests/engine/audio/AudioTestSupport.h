#pragma once
// Helpers for the audio tests: clips made in code, WAV files in a fixture's assets, and
// a fixture that finds what plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "support/TestSupport.h"

namespace audiotest {

// A mono clip of the given length at 1000 frames a second (1 ms a frame).
inline sky::PcmSound tone(double seconds, int frequency = 1000) {
    sky::PcmSound s;
    s.frequency = frequency;
    s.samples.assign((size_t)(seconds * frequency + 0.5), 1000);
    return s;
}

inline std::shared_ptr<sky::AudioClip> clip(const std::string& name, double seconds) {
    return sky::AudioClip::create(name, tone(seconds));
}

inline void writeWav(const std::filesystem::path& file, const sky::PcmSound& s) {
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    if (!sky::WavFile::write(file, s, error)) throw std::runtime_error(error);
}

// A headless engine (1/60 s frames, silent backend) and ways to find what plays.
class AudioTest : public ::testing::Test {
protected:
    skytest::EngineFixture engine;

    sky::AudioSystem& audio() { return *engine.loop().system<sky::AudioSystem>(); }

    sky::AudioSource* source(const char* name, std::shared_ptr<sky::AudioClip> c) {
        auto* s = sky::createGameObject(name)->addComponent<sky::AudioSource>();
        s->clip = std::move(c);
        return s;
    }
    std::vector<const sky::AudioVoice*> voicesOf(const sky::AudioSource* s) {
        std::vector<const sky::AudioVoice*> out;
        for (const auto& v : audio().activeVoices())
            if (v.source.get() == s) out.push_back(&v);
        return out;
    }
    const sky::AudioVoice* voice(const sky::AudioSource* s) {
        auto all = voicesOf(s);
        return all.empty() ? nullptr : all.front();
    }
};

}  // namespace audiotest
