#pragma once
// An intro clip played once, then a second clip looped on the same source: the engine
// starting, then running.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace sky {
class AudioClip;
class AudioSource;
}  // namespace sky

namespace stunts {

class AudioManager : public sky::Component {
    SKY_TYPE(AudioManager, sky::Component)
public:
    std::shared_ptr<sky::AudioClip> firstClip;
    std::shared_ptr<sky::AudioClip> secondClip;
    sky::Ref<sky::AudioSource> audio;

    void start() override;

private:
    sky::Routine playIntroThenLoop();
};

}  // namespace stunts
