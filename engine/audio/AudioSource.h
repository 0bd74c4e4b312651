#pragma once
// Plays clips from its object's position. play() plays `clip` (looping when `loop`),
// playOneShot() lays extra sounds over it; a disabled or destroyed source falls silent.
// Volume, pitch, mute and loop may change while it plays: the audio system reads them
// every frame.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"

namespace sky {

class AudioClip;

class AudioSource : public Component {
    SKY_TYPE(AudioSource, Component)
public:
    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = true;     // play `clip` each time the source is enabled
    bool loop = false;
    float volume = 1.0f;         // 0..1
    float pitch = 1.0f;          // playback speed, 0..3 (the motor raises it with the revs)
    bool mute = false;           // keeps playing, unheard
    float spatialBlend = 0.0f;   // 0: flat, heard the same everywhere; 1: from the object's position
    float minDistance = 1.0f;    // full volume up to here (positioned sounds)
    float maxDistance = 500.0f;  // no quieter beyond here

    void play();                 // from the start, or resumes when paused
    void stop();                 // the clip and every one-shot
    void pause();
    void unPause();
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;      // any sound of this source, not paused
    bool isPaused() const;
    float time() const;          // seconds into `clip`; 0 when it does not play
    void setTime(float seconds); // seeks; before play(), where the next play starts

    // A temporary object "One shot audio" at `position` plays the clip once, positioned,
    // and destroys itself when the clip has ended. nullptr when there is no clip.
    static AudioSource* playClipAtPoint(const std::shared_ptr<AudioClip>& clip, const glm::vec3& position,
                                        float volume = 1.0f);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    bool canPlay(const char* what) const;
    bool destroyWhenDone_ = false;
    float startTime_ = 0.0f;
};

}  // namespace sky
