#pragma once
// The UI click of a screen, played on its object's own source; clicks may overlap.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class AudioClip;
class AudioSource;
}  // namespace sky

namespace stunts {

class GameSounds : public sky::Component {
    SKY_TYPE(GameSounds, sky::Component)
public:
    std::shared_ptr<sky::AudioClip> cilckSound;
    sky::Ref<sky::AudioSource> audio_;  // taken each time the component is enabled

    void onEnable() override;
    void PlayClickSound();
};

}  // namespace stunts
