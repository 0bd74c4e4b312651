/*
 * Turns a clip resource file into an AudioClip. A .json file is first resolved to the WAV it
 * points at, any other file is read as a WAV directly, and the samples are moved into a shared
 * clip. Problems travel up as an error string and are logged once in loadFile, which then returns
 * null.
 */
#include "engine/audio/AudioClip.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sky {

AudioClip::AudioClip(std::string name, PcmSound sound) : sound_(std::move(sound)) { setName(std::move(name)); }

std::shared_ptr<AudioClip> AudioClip::create(std::string name, PcmSound sound) {
    return std::make_shared<AudioClip>(std::move(name), std::move(sound));
}

namespace {
// NAME.json: {"audioClip": "sounds/click4.wav"}, a path inside the assets folder.
std::filesystem::path pointedWav(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    // Exceptions are off, so bad JSON comes back as a discarded value; a file that cannot be
    // opened reads as empty input and ends the same way.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return {};
    }
    if (!j.is_object() || !j.contains("audioClip") || !j["audioClip"].is_string()) {
        error = "not a clip resource (expected {\"audioClip\": \"sounds/NAME.wav\"})";
        return {};
    }
    std::string rel = j["audioClip"].get<std::string>();
    std::filesystem::path wav = Resources::safeJoin(Resources::assetsDir(), rel);
    // An empty path counts as a refusal by safeJoin. The extension test is exact, so a pointer to
    // another .json is rejected and pointers cannot chain.
    if (wav.empty() || wav.extension() != ".wav") {
        error = "\"" + rel + "\" is not a .wav path inside the assets folder";
        return {};
    }
    return wav;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& file, const std::string& name) {
    std::string error;
    std::filesystem::path wav = file;
    if (file.extension() == ".json") {
        wav = pointedWav(file, error);
        if (wav.empty()) {
            Log::error("Audio: clip \"" + name + "\" (" + file.string() + "): " + error);
            return nullptr;
        }
    }
    auto sound = WavFile::read(wav, error);
    if (!sound) {
        Log::error("Audio: clip \"" + name + "\": " + error);
        return nullptr;
    }
    return create(name, std::move(*sound));
}

namespace {
// Initialising this constant registers the loader during static initialisation, without an
// explicit call.
const bool registered = [] {
    Resources::registerLoader(AudioClip::kAssetKind, {".wav", ".json"},
                              [](const std::filesystem::path& f, const std::string& n) {
                                  return std::static_pointer_cast<Asset>(AudioClip::loadFile(f, n));
                              });
    return true;
}();
}  // namespace

}  // namespace sky
