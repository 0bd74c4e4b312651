#pragma once
// A scene's music and its own effect source, found on the scene's first frame: the music
// is the source set on the object, or else the one on the "DriveCamera" object.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class AudioClip;
class AudioSource;
}  // namespace sky

namespace stunts {

class SoundManager : public sky::Component {
    SKY_TYPE(SoundManager, sky::Component)
public:
    sky::Ref<sky::AudioSource> bgAudioSource;
    std::shared_ptr<sky::AudioClip> coinSound;
    sky::Ref<sky::AudioSource> audio_;

    void start() override;
    void PlayCoinSound();

    // The music player of the running scene: the source on the object "DriveCamera".
    static sky::AudioSource* findMusicSource();
};

}  // namespace stunts
