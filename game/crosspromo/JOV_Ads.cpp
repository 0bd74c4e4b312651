#include "game/crosspromo/JOV_Ads.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/sdk/Platform.h"
#include "game/ads/AdsManager.h"
#include "game/crosspromo/BundledRemoteSettings.h"
#include "game/crosspromo/JOV_Lib/JOV_Settings.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(JOV_Ads) {
    t.field("JOV_Settings_instance", &JOV_Ads::JOV_Settings_instance);
    t.field("adsManager", &JOV_Ads::adsManager);
    t.field("remote_set_", &JOV_Ads::remote_set_);
    t.field("servedFromCache", &JOV_Ads::servedFromCache);
    t.field("triedBundled", &JOV_Ads::triedBundled);
    t.method("GetRemoteSettings", &JOV_Ads::GetRemoteSettings);
    t.method("ShowNewGameAd", &JOV_Ads::ShowNewGameAd);
}

namespace {

bool isWebAddress(const std::string& link) { return link.rfind("https://", 0) == 0 || link.rfind("http://", 0) == 0; }

void storeRemoteValue(const char* key, const std::string& value) {
    if (value.size() > JOV_Ads::kMaxRemoteValueLength) {
        sky::Log::warning(std::string("JOV: remote value for ") + key + " is " + std::to_string(value.size()) +
                          " characters long; stored empty");
        Prefs::setString(key, "");
        return;
    }
    Prefs::setString(key, value);
    sky::Log::debug(std::string("JOV stored ") + key);
}

}  // namespace

void JOV_Ads::start() {
    sky::dontDestroyOnLoad(gameObject());
    if (sky::GameObject* ads = adsManager.get()) {
        sky::dontDestroyOnLoad(*ads);
        // Placements reach this component through the facade.
        if (auto* facade = ads->getComponent<AdsManager>()) facade->jOV_Ads = this;
    } else {
        sky::Log::warning(describe() + ": no ads object is set; ads stay off");
    }
    if (!JOV_Settings_instance) JOV_Settings_instance = gameObject().getComponent<JOV_Lib::JOV_Settings>();
    // The module's own new-game opening goes to the platform (http and https only).
    if (JOV_Lib::JOV_Settings* s = JOV_Settings_instance.get())
        s->setAddressOpener([](const std::string& address) { sky::Platform::openUrl(address); });

    // A cache file is only written by a complete download, so one found here came from an
    // earlier launch (even when the flag was never stored): it serves at once, as on any
    // later launch, and this launch's chain refreshes it for the next one.
    const bool cacheFromEarlierLaunch = JOV_Settings_instance && JOV_Settings_instance->GetData_JOV().has_value();
    if (Prefs::getInt(kInitializedKey, 0) == 0 && !cacheFromEarlierLaunch) {
        startCoroutine(LoadData());
    } else {
        if (cacheFromEarlierLaunch) servedFromCache = true;
        GetRemoteSettings();
        ActivateAds();
    }
}

sky::Routine JOV_Ads::LoadData() {
    while (true) {
        JOV_Lib::JOV_Settings* s = JOV_Settings_instance.get();
        if (s && s->isInitialized) break;
        if (s && s->isInitializing == "false" && FallBackAfterFailure()) co_return;
        co_await sky::WaitForEndOfFrame{};
    }
    co_await sky::WaitForEndOfFrame{};
    Prefs::setInt(kInitializedKey, 1);
    co_await sky::WaitForEndOfFrame{};
    GetRemoteSettings();
    ActivateAds();
}

// The chain of this launch failed. True when the routine is done waiting: an earlier
// cache served. Otherwise the bundled files are asked for once and the wait goes on.
bool JOV_Ads::FallBackAfterFailure() {
    JOV_Lib::JOV_Settings* s = JOV_Settings_instance.get();
    if (s->GetData_JOV()) {
        sky::Log::debug("JOV: no server answered; the settings of an earlier launch serve");
        servedFromCache = true;
        GetRemoteSettings();
        ActivateAds();
        return true;
    }
    if (triedBundled) return false;
    triedBundled = true;
    const std::string bundled = BundledRemoteSettings::baseUrl();
    if (bundled.empty()) return false;
    sky::Log::debug("JOV: no server answered and nothing is cached; the bundled settings serve");
    JOV_Lib::JOV_Settings_Data::setServerOverride(bundled);
    s->isInitializing = "none";
    s->setEnabled(false);
    s->setEnabled(true);  // the chain starts over
    return false;
}

void JOV_Ads::ActivateAds() {
    if (sky::GameObject* ads = adsManager.get()) {
        sky::Log::debug("JOV: ads object activated");
        ads->setActive(true);
    }
}

void JOV_Ads::GetRemoteSettings() {
    JOV_Lib::JOV_Settings* s = JOV_Settings_instance.get();
    if (!s) {
        sky::Log::warning(describe() + ": no cross-promotion component; nothing copied");
        return;
    }
    // With no settings at all the stored values stay as they are.
    if (!s->GetRemoteSettings()) return;
    GetRemoteValues();
    std::string link = s->GetRateGameLink();
    if (link.size() > kMaxLinkLength || (!link.empty() && !isWebAddress(link))) {
        sky::Log::warning("JOV: this game's store link is not a web address; not stored");
        link.clear();
    }
    Prefs::setString("RateURL", link);
    sky::Log::debug("Rate Link " + link);
}

void JOV_Ads::GetRemoteValues() {
    JOV_Lib::JOV_Settings* s = JOV_Settings_instance.get();
    if (!s) return;
    std::optional<JOV_Lib::RemoteSettings_JOV> settings = s->GetRemoteSettings();
    if (!settings) return;
    remote_set_ = *settings;
    storeRemoteValue("AndriodAppId", remote_set_.mediationGPAppID);
    storeRemoteValue("IosAppId", remote_set_.mediationIOSAppID);
    storeRemoteValue("AndriodBanner", remote_set_.mediationGPBanner);
    storeRemoteValue("IosBanner", remote_set_.mediationIOSBanner);
    storeRemoteValue("AndriodInterstitial", remote_set_.mediationGPInterstitial);
    storeRemoteValue("IosInterstitial", remote_set_.mediationIOSInterstitial);
    storeRemoteValue("AndroidRewarded", remote_set_.mediationGPRewarded);
    storeRemoteValue("IosRewarded", remote_set_.mediationIOSRewarded);
    storeRemoteValue("Andriod_UAds", remote_set_.videoAdsGP);
    storeRemoteValue("Ios_UAds", remote_set_.videoAdsIOS);
    sky::Log::debug("JOV: remote values copied");
}

std::string JOV_Ads::NewGameLink() {
    JOV_Lib::JOV_Settings* s = JOV_Settings_instance.get();
    return s ? s->GetNewGameAdLink() : "";
}

void JOV_Ads::ShowNewGameAd() {
    JOV_Lib::JOV_Settings* s = JOV_Settings_instance.get();
    if (s && s->isInitialized) s->ShowNewGameAd();
}

}  // namespace stunts
