/*
 * Shows one of two rate buttons each time the popup is enabled, judged by a stored count that it
 * only reads: 2 shows the plain button, 3 the special one.
 */
#include "game/frontend/RateBonus.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(RateBonus) {
    t.field("rateBtn_", &RateBonus::rateBtn_);
    t.field("rateBtnSpecial_", &RateBonus::rateBtnSpecial_);
}

void RateBonus::onEnable() {
    const bool special = Prefs::getInt("EnableCount", 0) >= kSpecialFrom;
    if (sky::GameObject* plain = rateBtn_.get()) plain->setActive(!special);
    if (sky::GameObject* bonus = rateBtnSpecial_.get()) bonus->setActive(special);
}

}  // namespace stunts
