#pragma once
// Applies the stored graphics and volume choices on a scene's first frame, so they hold
// even when the settings panel is never opened: quality level and reflections, the
// sun's shadows, the music volume (its own source) and the listener volume.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class AudioSource;
class CubeMap;
}  // namespace sky

namespace stunts {

class ChangeShadows : public sky::Component {
    SKY_TYPE(ChangeShadows, sky::Component)
public:
    bool mainMenu = false;  // set in the menu scene; the menu applies the stored choices like every scene
    sky::Ref<sky::AudioSource> musicSource;
    std::shared_ptr<sky::CubeMap> cube_Map;

    void start() override;
    void ShadowChangeOn();
    void ShadowChangeOff();
};

}  // namespace stunts
