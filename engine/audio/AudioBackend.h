#pragma once
// Where sounds go: the sound device, or nowhere (headless runs, CI, no device). The
// audio system owns the state of every voice and tells the backend what changed, so
// both backends see the same voices at the same times.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky {

struct AudioVoice;

struct ListenerPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;  // "silent", "openal"

    virtual void startVoice(const AudioVoice& voice) = 0;   // from voice.time
    virtual void updateVoice(const AudioVoice& voice) = 0;  // volume, pitch, position, loop, pause, seek
    virtual void stopVoice(uint64_t id) = 0;                // unknown ids are ignored
    virtual void setListener(const ListenerPose& pose) = 0;
    virtual void setPaused(bool paused) = 0;                // the listener's global pause
    virtual void endFrame() {}                              // after a frame's changes
};

}  // namespace sky
