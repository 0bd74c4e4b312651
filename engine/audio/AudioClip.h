#pragma once
// A sound loaded by name from assets/resources/: either NAME.wav there, or NAME.json
// {"audioClip": "sounds/file.wav"} pointing at a WAV inside the assets folder (the
// generated sounds live in assets/sounds/).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/PcmSound.h"
#include "engine/core/Asset.h"

namespace sky {

class AudioClip : public Asset {
public:
    static constexpr const char* kAssetKind = "clip";
    const char* assetKind() const override { return kAssetKind; }

    AudioClip(std::string name, PcmSound sound);
    // A clip made in code (tests, generated effects).
    static std::shared_ptr<AudioClip> create(std::string name, PcmSound sound);

    float length() const { return (float)sound_.seconds(); }   // seconds
    double lengthExact() const { return sound_.seconds(); }
    int channels() const { return sound_.channels; }
    int frequency() const { return sound_.frequency; }
    int samples() const { return (int)sound_.frames(); }       // sample frames per channel
    const PcmSound& sound() const { return sound_; }

    // Reads a clip resource file (.wav, or .json pointing at one); nullptr and a log line
    // naming the file and the reason when it cannot be read.
    static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file, const std::string& name);

private:
    PcmSound sound_;
};

}  // namespace sky
