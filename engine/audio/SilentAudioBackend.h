#pragma once
// Plays nothing: headless runs and machines without a sound device. The audio system
// still advances every voice, so what would be heard stays observable.
#include "engine/audio/AudioBackend.h"

namespace sky {

class SilentAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    void startVoice(const AudioVoice&) override {}
    void updateVoice(const AudioVoice&) override {}
    void stopVoice(uint64_t) override {}
    void setListener(const ListenerPose&) override {}
    void setPaused(bool) override {}
};

}  // namespace sky
