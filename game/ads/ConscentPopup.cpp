/*
 * Holds the boot back until consent is stored. InitPopup is the gate: onEnable runs it when the
 * popup appears, and ConscentAccept runs it again after storing the choice. Both ways therefore
 * share one path that enables the splash, activates the cross-promotion object and hides the
 * popup.
 */
#include "game/ads/ConscentPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/sdk/Platform.h"
#include "game/state/Constant.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(ConscentPopup) {
    t.field("camera_", &ConscentPopup::camera_);
    t.field("jovManager", &ConscentPopup::jovManager);
    t.method("InitPopup", &ConscentPopup::InitPopup);
    t.method("ConscentAccept", &ConscentPopup::ConscentAccept);
    t.method("PrivacyPolicy", &ConscentPopup::PrivacyPolicy);
}

void ConscentPopup::onEnable() { InitPopup(); }

void ConscentPopup::InitPopup() {
    // A key that was never written reads as 0, so a first launch stops here.
    if (Prefs::getInt(kConsentKey, 0) <= 0) return;  // stays up; nothing else runs
    if (sky::Component* splash = camera_.get()) splash->setEnabled(true);
    else sky::Log::warning(describe() + ": no splash is set; the boot cannot go on");
    if (sky::GameObject* jov = jovManager.get()) jov->setActive(true);
    gameObject().setActive(false);
}

void ConscentPopup::ConscentAccept() {
    // Must be stored before InitPopup runs, since that reads the key back and would return at its
    // first check.
    Prefs::setInt(kConsentKey, 1);
    sky::Log::debug("Consent accepted and stored");
    InitPopup();
}

void ConscentPopup::PrivacyPolicy() { sky::Platform::openUrl(Constant::m_PrivacyPolicy()); }

}  // namespace stunts
