/*
 * Forwards ad requests from game code to the mediation script. The calls go through mediation(),
 * which resolves the handle anew and logs the name of the call when it is empty. Without a script
 * the readiness queries answer false and the show calls do nothing.
 */
#include "game/ads/AdsManager.h"

#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/ads/AdMediationScript.h"

namespace stunts {

SKY_REGISTER(AdsManager) {
    t.field("mediationScript", &AdsManager::mediationScript);
    t.field("jOV_Ads", &AdsManager::jOV_Ads);
    t.method("HasRewardedVideo", &AdsManager::HasRewardedVideo);
    t.method("ShowRewardedVideo", &AdsManager::ShowRewardedVideo);
    t.method("ShowInterstitial", &AdsManager::ShowInterstitial);
    t.method("HasMediatedRewardedVideo", &AdsManager::HasMediatedRewardedVideo);
    t.method("ShowMediatedRewardedVideo", &AdsManager::ShowMediatedRewardedVideo);
}

void AdsManager::awake() {
    sky::dontDestroyOnLoad(gameObject());
    // A facade that wakes later is also kept across scene loads but does not replace the
    // registered one.
    if (!instance) instance = this;
}

// A facade whose controller is not set stays idle rather than failing the caller.
AdMediationScript* AdsManager::mediation(const char* call) {
    AdMediationScript* m = mediationScript.get();
    if (!m) sky::Log::warning(std::string("AdsManager.") + call + ": no mediation script is set on " + describe());
    return m;
}

bool AdsManager::HasRewardedVideo() {
    AdMediationScript* m = mediation("HasRewardedVideo");
    return m && m->HasSRewardedVideo();
}

void AdsManager::ShowRewardedVideo() {
    AdMediationScript* m = mediation("ShowRewardedVideo");
    // Readiness is asked first, so a request with no video loaded ends here without reaching the
    // script's show call. ShowMediatedRewardedVideo makes no such check and leaves that case to
    // the script.
    if (m && m->HasSRewardedVideo()) m->ShowRewardedVideo();
}

void AdsManager::ShowInterstitial() {
    if (AdMediationScript* m = mediation("ShowInterstitial")) m->ShowInterstitial();
}

bool AdsManager::HasMediatedRewardedVideo() { return HasRewardedVideo(); }

void AdsManager::ShowMediatedRewardedVideo() {
    if (AdMediationScript* m = mediation("ShowMediatedRewardedVideo")) m->ShowRewardedVideo();
}

}  // namespace stunts
