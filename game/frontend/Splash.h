#pragma once
// The boot scene's splash: two seconds after the first frame it sends a returning player
// to the menu and a new one to the first-run level, through the loading canvas.
#include "engine/core/Component.h"

namespace stunts {

class Splash : public sky::Component {
    SKY_TYPE(Splash, sky::Component)
public:
    void start() override;

    static constexpr float kDelaySeconds = 2.0f;

private:
    sky::Routine loadAfterDelay(int buildIndex);
};

}  // namespace stunts
