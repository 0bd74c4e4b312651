#pragma once
// Helpers for the audio tests: clips made in code and WAV files in a fixture's assets.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"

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

}  // namespace audiotest
