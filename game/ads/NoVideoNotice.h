#pragma once
// The short line a watch-video button's screen shows when it is pressed with no rewarded
// video loaded: "No video available right now", for 2 s of real time (result screens
// stand at time scale 0). Pressing again while it shows starts the 2 s over.
#include <string>

#include "engine/core/Component.h"

namespace stunts {

class NoVideoNotice : public sky::Component {
    SKY_TYPE(NoVideoNotice, sky::Component)
public:
    static constexpr const char* kMessage = "No video available right now";
    static constexpr const char* kObjectName = "No Video Notice";
    static constexpr float kSeconds = 2.0f;

    float remaining = 0.0f;

    void update() override;

    // Shows the line on `screen` (made on first use as its last child).
    static void show(sky::GameObject& screen);
    // True when a rewarded video can be shown now; otherwise shows the line on `screen`.
    static bool videoReadyOrNotice(sky::GameObject& screen);
};

}  // namespace stunts
