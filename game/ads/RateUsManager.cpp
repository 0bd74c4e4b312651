/*
 * Drives the rating popup from stored preferences. awake hides it once "Rate" is 1, and onEnable
 * counts the showing. The two yes handlers mark the game as rated, try the store page and close
 * the popup, while OnClickedLater closes it without marking anything.
 */
#include "game/ads/RateUsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/sdk/Platform.h"
#include "game/state/Constant.h"
#include "game/state/Prefs.h"
#include "game/vehicle/SoundAtCamera.h"

namespace stunts {

SKY_REGISTER(RateUsManager) {
    t.field("click", &RateUsManager::click);
    t.method("OnClickedYes", &RateUsManager::OnClickedYes);
    t.method("OnClickedYesSpecial", &RateUsManager::OnClickedYesSpecial);
    t.method("OnClickedLater", &RateUsManager::OnClickedLater);
    t.method("OnClickedNever", &RateUsManager::OnClickedNever);
}

void RateUsManager::awake() {
    if (Prefs::getInt("Rate", 0) == 1) gameObject().setActive(false);
}

void RateUsManager::onEnable() { Prefs::addInt("EnableCount", 1); }

void RateUsManager::markRated() {
    Prefs::setInt("Rate", 1);
    Prefs::setFloat("RateGame", 1.0f);
}

// Platform::openUrl opens http and https addresses only; an empty link opens nothing.
void RateUsManager::openStorePage() {
    const std::string link = Prefs::getString(Constant::rateURL, "");
    // The link may not be stored yet. The yes handlers have marked the game as rated by then and
    // still close the popup.
    if (link.empty()) {
        sky::Log::debug("Rate: no store link known yet");
        return;
    }
    sky::Platform::openUrl(link);
}

void RateUsManager::OnClickedYes() {
    markRated();
    playSoundAtCamera(click);
    openStorePage();
    gameObject().setActive(false);
}

void RateUsManager::OnClickedYesSpecial() {
    markRated();
    // onEnable has already counted the showing on screen. On the third the test is 3 > 3 and
    // nothing is paid; on the fourth it is 4 > 3 and the bonus is paid.
    if (Prefs::getInt("EnableCount", 0) > kBonusAfterShows) {
        // The same 5000 is added under two keys of different types, a float for "EarnCash" and an
        // integer for "Coins".
        Prefs::addFloat("EarnCash", static_cast<float>(kBonusCash));
        Prefs::addInt("Coins", kBonusCash);
        sky::Log::debug("Rate bonus paid");
    }
    openStorePage();
    gameObject().setActive(false);
}

void RateUsManager::OnClickedLater() {
    playSoundAtCamera(click);
    gameObject().setActive(false);
}

void RateUsManager::OnClickedNever() { Prefs::setInt("NUMOFLEVELPLAYED", -1); }

}  // namespace stunts
