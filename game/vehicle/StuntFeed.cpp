/*
 * Watches the detector of the current car while stunt mode is on and shows its lines in a stack of
 * texts. update() compares the detector's line number with the last one seen, passes a changed one
 * to push(), then ages and fades the slots.
 */
#include "game/vehicle/StuntFeed.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/vehicle/StuntDetect.h"
#include "game/vehicle/VehicleMenu.h"

namespace stunts {

SKY_REGISTER(StuntFeed) {
    t.field("menu", &StuntFeed::menu);
    t.field("lines", &StuntFeed::lines);
    t.field("lineLife", &StuntFeed::lineLife);
    t.field("fadeTime", &StuntFeed::fadeTime);
}

void StuntFeed::update() {
    // Added slots start at age lineLife, already expired, so they stay invisible until a line
    // reaches them.
    ages_.resize(lines.size(), lineLife);
    const VehicleMenu* m = menu.get();
    auto* detector = m && m->stuntMode ? dynamic_cast<const StuntDetect*>(m->stunter.get()) : nullptr;
    if (detector && detector->stuntLineNo != seen_) {
        seen_ = detector->stuntLineNo;
        push(detector->stuntLine);
    }
    const float dt = sky::Time::deltaTime();
    for (size_t i = 0; i < lines.size(); ++i) {
        sky::Text* t = lines[i].get();
        if (!t) continue;
        ages_[i] += dt;
        const float left = lineLife - ages_[i];
        // With a fadeTime of 1, a line with 0.5 seconds left has alpha 0.5.
        t->color.a = fadeTime > 0 ? std::clamp(left / fadeTime, 0.0f, 1.0f) : (left > 0 ? 1.0f : 0.0f);
        if (left <= 0) t->setText("");
    }
}

void StuntFeed::push(const std::string& text) {
    // Runs from the last slot down, so a text is copied on before it is overwritten; its age moves
    // with it.
    for (size_t i = lines.size(); i-- > 1;) {
        sky::Text* to = lines[i].get();
        sky::Text* from = lines[i - 1].get();
        if (to && from) to->setText(from->text);
        ages_[i] = ages_[i - 1];
    }
    if (!lines.empty()) {
        if (sky::Text* t = lines[0].get()) t->setText(text);
        ages_[0] = 0;
    }
}

}  // namespace stunts
