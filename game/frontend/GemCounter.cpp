/*
 * Polls the stored gem count every frame, rewrites the text only when it differs from the last one
 * shown, and runs a countdown that drives the swell.
 */
#include "game/frontend/GemCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(GemCounter) {
    t.field("gemsText", &GemCounter::gemsText);
    t.field("pulseSeconds", &GemCounter::pulseSeconds);
}

void GemCounter::onEnable() {
    // -1 means nothing shown yet: the update() call below then writes the text at once but starts
    // no pulse.
    shown_ = -1;
    pulse_ = 0;
    update();
    pulse_ = 0;  // the first reading is not news
    transform().setLocalScale(glm::vec3(1.0f));
}

void GemCounter::update() {
    int gems = Prefs::getInt("Gems", 0);
    if (gems != shown_) {
        if (sky::Text* t = gemsText.get()) t->setText(std::to_string(gems));
        if (shown_ >= 0) pulse_ = pulseSeconds;
        shown_ = gems;
    }
    if (pulse_ <= 0) return;
    // Unscaled time lets the swell finish even while the game is frozen.
    pulse_ = std::max(0.0f, pulse_ - sky::Time::unscaledDeltaTime());
    float k = pulseSeconds > 0 ? pulse_ / pulseSeconds : 0;
    // k falls from 1 to 0, so the sine rises and falls once: with 0.5 s set, 0.25 s left gives
    // scale 1.35, and the last step lands back on 1.
    transform().setLocalScale(glm::vec3(1.0f + 0.35f * std::sin(k * 3.14159265f)));
}

}  // namespace stunts
