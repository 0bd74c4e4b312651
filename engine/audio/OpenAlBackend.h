#pragma once
// The sound device through OpenAL Soft: one AL source per voice, one AL buffer per clip
// (shared by its voices, freed when the clip is gone). World positions are converted
// from the game's left-handed frame (+Z forward) to OpenAL's right-handed one.
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace sky {

class AudioClip;

class OpenAlBackend : public AudioBackend {
public:
    // nullptr and the reason when no device or context can be opened.
    static std::unique_ptr<OpenAlBackend> open(std::string& error);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    const char* name() const override { return "openal"; }
    void startVoice(const AudioVoice& voice) override;
    void updateVoice(const AudioVoice& voice) override;
    void stopVoice(uint64_t id) override;
    void setListener(const ListenerPose& pose) override;
    void setPaused(bool paused) override;
    void endFrame() override;

    const std::string& deviceName() const { return deviceName_; }
    size_t sourceCount() const { return voices_.size(); }
    size_t bufferCount() const { return buffers_.size(); }
    int errorCount() const { return errors_; }  // AL errors seen so far
    ALuint sourceOf(uint64_t voiceId) const;       // 0 when the voice has no device source

private:
    OpenAlBackend(ALCdevice* device, ALCcontext* context);
    struct Playing {
        ALuint source = 0;
        bool halted = false;  // paused on the device
    };
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        ALuint id = 0;
    };
    ALuint bufferFor(const std::shared_ptr<AudioClip>& clip);
    void apply(const AudioVoice& voice, Playing& p);
    bool check(const char* what);

    ALCdevice* device_;
    ALCcontext* context_;
    std::string deviceName_;
    std::unordered_map<uint64_t, Playing> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    bool paused_ = false;
    int errors_ = 0;
    bool warnedNoSource_ = false;
};

}  // namespace sky
