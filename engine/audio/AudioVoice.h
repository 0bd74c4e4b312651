#pragma once
// One sound that is playing: a source's clip, or a one-shot laid over it. The audio
// system keeps these whichever backend plays them, so tests read exactly what would be
// heard: the values here are the effective ones (mute and listener volume applied).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace sky {

class AudioClip;
class AudioSource;

struct AudioVoice {
    uint64_t id = 0;
    std::shared_ptr<AudioClip> clip;
    std::string clipName;
    Ref<AudioSource> source;     // empty once the source is gone (the voice then ends)
    std::string sourcePath;      // object path of the source, for logs and tests
    bool oneShot = false;        // playOneShot / playClipAtPoint rather than play()
    float volumeScale = 1.0f;    // the one-shot's own scale

    // Effective values, refreshed from the source every frame.
    float volume = 1.0f;         // source volume x scale x listener volume; 0 when muted
    float pitch = 1.0f;
    bool loop = false;
    bool muted = false;
    float spatialBlend = 0.0f;   // 0 plays flat (2D), above 0 from `position` (3D)
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    glm::vec3 position{0.0f};

    double time = 0.0;           // seconds into the clip
    bool paused = false;         // paused by its source
    bool seeked = false;         // time was set by hand since the backend last looked
    bool started = false;        // handed to the backend
};

}  // namespace sky
