/*
 * Drives the ads from load to payout for one long-lived component. awake passes on a pending
 * consent, start reads the ad unit ids from the key-value store and initialises the SDK, and the
 * SDK's callback then lets update begin its periodic load check. That check replaces whichever of
 * the two full-screen ads is not loaded, while the show methods use an ad that is ready and
 * otherwise do nothing but log. SDK events come back through weak handles to the Handle methods,
 * most of which only log. The rewarded pair is different: earning sets earnedReward, and closing
 * spends it on a call to AdRewardManager.
 */
#include "game/ads/AdMediationScript.h"

#include <cstdio>
#include <functional>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/sdk/ads/AdNetworks.h"
#include "engine/sdk/ads/BannerView.h"
#include "engine/sdk/ads/HouseAds.h"
#include "engine/sdk/ads/InterstitialAd.h"
#include "engine/sdk/ads/MobileAds.h"
#include "engine/sdk/ads/RewardedAd.h"
#include "engine/store/KeyValueStore.h"
#include "game/ads/AdRewardManager.h"
#include "game/state/Constant.h"

namespace stunts {

// The strings are the names used for access by name, so an odd spelling such as
// "andriod_Interstitial" has to change together with whatever looks it up.
SKY_REGISTER(AdMediationScript) {
    t.field("android_Banner", &AdMediationScript::android_Banner);
    t.field("ios_Banner", &AdMediationScript::ios_Banner);
    t.field("andriod_Interstitial", &AdMediationScript::andriod_Interstitial);
    t.field("ios_Interstitial", &AdMediationScript::ios_Interstitial);
    t.field("andriod_Rewarded", &AdMediationScript::andriod_Rewarded);
    t.field("ios_Rewarded", &AdMediationScript::ios_Rewarded);
    t.field("isMediationInitialize", &AdMediationScript::isMediationInitialize);
    t.field("delayValue", &AdMediationScript::delayValue);
    t.field("earnedReward", &AdMediationScript::earnedReward);
    // ShowRewardedVideo and ShowInterstitial are reached through the facade only: a call
    // by name on the ads object must not also reach the controller's unchecked versions.
    t.method("InterstitialLoaded", &AdMediationScript::InterstitialLoaded);
    t.method("ShowInterstitialAd", &AdMediationScript::ShowInterstitialAd);
    t.method("ShowFreeModeAd", &AdMediationScript::ShowFreeModeAd);
    t.method("RequestBanner", &AdMediationScript::RequestBanner);
    t.method("RestrictAge", &AdMediationScript::RestrictAge);
    t.method("Show_More_Apps", &AdMediationScript::Show_More_Apps);
    t.method("Consent", &AdMediationScript::Consent);
    t.method("LoadRewardedVideo_", &AdMediationScript::LoadRewardedVideo_);
}

namespace {
using Self = sky::Ref<AdMediationScript>;

// SDK events hold only a weak handle: an event that arrives after the ads object is
// gone does nothing.
std::function<void()> bind(AdMediationScript* self, void (AdMediationScript::*handler)()) {
    return [ref = Self(self), handler] {
        if (AdMediationScript* s = ref.get()) (s->*handler)();
    };
}
// Overload for the failure events, which carry a message. The handler's signature picks the
// overload, so both kinds subscribe with the same call.
std::function<void(const std::string&)> bind(AdMediationScript* self,
                                             void (AdMediationScript::*handler)(const std::string&)) {
    return [ref = Self(self), handler](const std::string& message) {
        if (AdMediationScript* s = ref.get()) (s->*handler)(message);
    };
}

// A missing store and a missing key both give an empty string, which the banner and rewarded
// requests take to mean that there is no ad to ask for.
std::string storedString(const std::string& key) {
    sky::KeyValueStore* store = sky::KeyValueStore::current();
    return store ? store->getString(key, "") : std::string();
}

// Up to 15 significant digits without trailing zeros, so 10.0 logs as "10" and 0.5 as "0.5". The
// longest result, with sign and exponent, is well under the 64 characters.
std::string amountText(double amount) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", amount);
    return text;
}
}  // namespace

void AdMediationScript::awake() {
    sky::dontDestroyOnLoad(gameObject());
    sky::KeyValueStore* store = sky::KeyValueStore::current();
    // ConsentPopUp works as a small state: 1 is consent waiting to be passed on, 2 is consent
    // already passed on, and 0 or no entry does nothing. Writing 2 keeps the next awake from
    // repeating the call. A 1 stored after this point waits for the next awake.
    if (store && store->getInt("ConsentPopUp", 0) == 1) {
        Consent(true);
        store->setInt("ConsentPopUp", 2);
    }
}

// The stored ids overwrite whatever the registered fields held. They are read just this once, so
// an id stored later is not picked up by this component.
void AdMediationScript::start() {
    android_Banner = storedString(Constant::AndriodBanner);
    ios_Banner = storedString(Constant::IosBanner);
    andriod_Interstitial = storedString(Constant::AndriodInterstitial);
    ios_Interstitial = storedString(Constant::IosInterstitial);
    andriod_Rewarded = storedString(Constant::AndroidRewarded);
    ios_Rewarded = storedString(Constant::IosRewarded);
    // Completion may come after this object has gone, hence the weak handle. Until the flag is set
    // update returns early, so the countdown does not run and no periodic load starts.
    sky::MobileAds::initialize([ref = Self(this)] {
        if (AdMediationScript* s = ref.get()) s->isMediationInitialize = true;
    });
    sky::MobileAds::setIosAppPauseOnBackground(true);
    sky::AdNetworks::initializeNetworkB();
}

void AdMediationScript::update() {
    if (!isMediationInitialize) return;
    delayValue -= sky::Time::deltaTime();
    // The countdown begins at 5, so the first load comes about 5 s after initialisation. It
    // restarts from the full period without carrying the overshoot: 0.01 left and a 0.03 s frame
    // gives -0.02, loads, and goes back to 5.
    if (delayValue < 0) {
        LoadRewardedVideo_();
        delayValue = kLoadCheckPeriod;
    }
}

// False also before the first request, when there is no ad object yet.
bool AdMediationScript::HasSRewardedVideo() { return rewardedAd && rewardedAd->isLoaded(); }

void AdMediationScript::ShowRewardedVideo() { ShowRewardedAd(); }

bool AdMediationScript::InterstitialLoaded() { return interstitial && interstitial->isLoaded(); }

void AdMediationScript::ShowInterstitialAd() { ShowInterstitial(); }

// Prefers the rewarded video and falls back to the interstitial, which may itself not be ready.
// The video keeps its usual subscriptions, so one watched from here pays out through the same
// earned and closed events.
void AdMediationScript::ShowFreeModeAd() {
    if (HasSRewardedVideo()) rewardedAd->show();
    else ShowInterstitial();
}

void AdMediationScript::RestrictAge(bool value) { sky::AdNetworks::setNetworkBAgeRestrictedUser(value); }

void AdMediationScript::Show_More_Apps() {}

void AdMediationScript::Consent(bool value) {
    sky::AdNetworks::setNetworkAGdprConsent(value);
    sky::AdNetworks::setNetworkBHasUserConsent(value);
    sky::AdNetworks::setNetworkCConsent(value);
    // This network takes text pairs instead of a bool: true becomes "true" and "1", false becomes
    // "false" and "0".
    sky::AdNetworks::setNetworkDConsent({{"gdpr_consent_available", value ? "true" : "false"}, {"gdpr", value ? "1" : "0"}});
}

// The two ads are checked independently. isLoaded is the whole test, so an ad that was never
// created and one whose load has not finished are treated alike: a new one is requested.
void AdMediationScript::LoadRewardedVideo_() {
    if (!rewardedAd || !rewardedAd->isLoaded()) CreateAndLoadRewardedAd();
    if (!interstitial || !interstitial->isLoaded()) RequestInterstitial();
}

// Builds a new ad object for each load. With an empty id it returns before touching rewardedAd,
// which keeps its previous value.
void AdMediationScript::CreateAndLoadRewardedAd() {
    if (andriod_Rewarded.empty()) return;
    rewardedAd = sky::RewardedAd::create(andriod_Rewarded);
    rewardedAd->onAdLoaded.subscribe(bind(this, &AdMediationScript::HandleRewardedAdLoaded));
    rewardedAd->onAdFailedToLoad.subscribe(bind(this, &AdMediationScript::HandleRewardedAdFailedToLoad));
    rewardedAd->onAdOpening.subscribe(bind(this, &AdMediationScript::HandleRewardedAdOpening));
    rewardedAd->onAdFailedToShow.subscribe(bind(this, &AdMediationScript::HandleRewardedAdFailedToShow));
    // This event carries a Reward, which fits neither bind overload, so the same weak-handle check
    // is written out here.
    rewardedAd->onUserEarnedReward.subscribe([ref = Self(this)](const sky::Reward& reward) {
        if (AdMediationScript* s = ref.get()) s->CallBackRewardedVideo(reward);
    });
    rewardedAd->onAdClosed.subscribe(bind(this, &AdMediationScript::HandleRewardedAdClosed));
    // Loading comes last so that every handler is subscribed before the first event can arrive.
    rewardedAd->loadAd(CreateAdRequest());
}

void AdMediationScript::RequestInterstitial() {
    // The old ad has to be destroyed before the assignment below, which drops this component's
    // pointer to it.
    if (interstitial) interstitial->destroy();
    interstitial = sky::InterstitialAd::create(andriod_Interstitial);
    interstitial->onAdLoaded.subscribe(bind(this, &AdMediationScript::HandleInterstitialLoaded));
    interstitial->onAdFailedToLoad.subscribe(bind(this, &AdMediationScript::HandleInterstitialFailedToLoad));
    interstitial->onAdOpening.subscribe(bind(this, &AdMediationScript::HandleInterstitialOpened));
    interstitial->onAdClosed.subscribe(bind(this, &AdMediationScript::HandleInterstitialClosed));
    interstitial->onAdLeavingApplication.subscribe(bind(this, &AdMediationScript::HandleInterstitialLeftApplication));
    interstitial->loadAd(CreateAdRequest());
    sky::Log::debug("Insterstitial Loaded : " + interstitial->toString());
}

// Runs on request only; the periodic check does not cover banners. Each call replaces the previous
// banner, but an empty id returns first and leaves the current one in place.
void AdMediationScript::RequestBanner() {
    if (android_Banner.empty()) return;
    if (bannerView) bannerView->destroy();
    bannerView = sky::BannerView::create(android_Banner, sky::AdSize::banner(), sky::AdPosition::Bottom);
    bannerView->onAdLoaded.subscribe(bind(this, &AdMediationScript::HandleAdLoaded));
    bannerView->onAdFailedToLoad.subscribe(bind(this, &AdMediationScript::HandleAdFailedToLoad));
    bannerView->onAdOpening.subscribe(bind(this, &AdMediationScript::HandleAdOpened));
    bannerView->onAdClosed.subscribe(bind(this, &AdMediationScript::HandleAdClosed));
    bannerView->onAdLeavingApplication.subscribe(bind(this, &AdMediationScript::HandleAdLeftApplication));
    bannerView->loadAd(CreateAdRequest());
}

// Every request carries the same contents, in this order.
sky::AdRequest AdMediationScript::CreateAdRequest() {
    sky::AdRequest::Builder builder;
    builder.addTestDevice(sky::AdRequest::kTestDeviceSimulator);
    // Adds the devices from the house ads settings to the simulator; an empty list leaves the
    // simulator alone.
    for (const std::string& device : sky::HouseAds::settings().testDevices) builder.addTestDevice(device);
    builder.addKeyword("game")
        .setGender(sky::Gender::Male)
        .setBirthday({1985, 1, 1})
        .tagForChildDirectedTreatment(false)
        .addExtra("color_bg", "9B30FF");
    return builder.build();
}

// A request made while nothing is ready is dropped, not queued, and the caller gets no result.
// Loading a replacement is left to the check in update.
void AdMediationScript::ShowInterstitial() {
    if (!interstitial) return;
    sky::Log::debug("Checking whether the interstitial is ready");
    if (!interstitial->isLoaded()) {
        sky::Log::debug("Interstitial is not ready yet");
        return;
    }
    sky::Log::debug("Interstitial is ready; showing it");
    interstitial->show();
}

// Same rule as ShowInterstitial: shows now or not at all.
void AdMediationScript::ShowRewardedAd() {
    if (!rewardedAd) return;
    if (rewardedAd->isLoaded()) rewardedAd->show();
    else sky::Log::debug("Rewarded ad is not ready yet");
}

void AdMediationScript::HandleAdLoaded() { sky::Log::debug("HandleAdLoaded event received"); }
// Only logs, so a failed banner stays as it is until RequestBanner is called again.
void AdMediationScript::HandleAdFailedToLoad(const std::string& message) {
    sky::Log::debug("HandleFailedToReceiveAd event received with message: " + message);
}
void AdMediationScript::HandleAdOpened() { sky::Log::debug("HandleAdOpened event received"); }
void AdMediationScript::HandleAdClosed() { sky::Log::debug("HandleAdClosed event received"); }
void AdMediationScript::HandleAdLeftApplication() { sky::Log::debug("HandleAdLeftApplication event received"); }

void AdMediationScript::HandleInterstitialLoaded() { sky::Log::debug("HandleInterstitialLoaded event received"); }
void AdMediationScript::HandleInterstitialFailedToLoad(const std::string& message) {
    sky::Log::debug("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdMediationScript::HandleInterstitialOpened() { sky::Log::debug("HandleInterstitialOpened event received"); }
void AdMediationScript::HandleInterstitialClosed() { sky::Log::debug("HandleInterstitialClosed event received"); }
void AdMediationScript::HandleInterstitialLeftApplication() {
    sky::Log::debug("HandleInterstitialLeftApplication event received");
}

void AdMediationScript::HandleRewardedAdLoaded() { sky::Log::debug("HandleRewardedAdLoaded event received"); }
// No retry from here: the failed ad is not loaded, so the next periodic check requests another.
void AdMediationScript::HandleRewardedAdFailedToLoad(const std::string& message) {
    sky::Log::debug("HandleRewardedAdFailedToLoad event received with message: " + message);
}
void AdMediationScript::HandleRewardedAdOpening() { sky::Log::debug("HandleRewardedAdOpening event received"); }
void AdMediationScript::HandleRewardedAdFailedToShow(const std::string& message) {
    sky::Log::debug("HandleRewardedAdFailedToShow event received with message: " + message);
}

// Only records that a payout is due. The amount and type go to the log and are not passed on to
// AdRewardManager.
void AdMediationScript::CallBackRewardedVideo(const sky::Reward& reward) {
    sky::Log::debug("HandleRewardedAdRewarded event received for " + amountText(reward.amount) + " " + reward.type);
    earnedReward = true;
}

// The payout is granted on the close that follows it, once.
void AdMediationScript::HandleRewardedAdClosed() {
    sky::Log::debug("HandleRewardedAdClosed event received");
    // A video closed without earning stops here. This relies on the earned event arriving before
    // the closed one.
    if (!earnedReward) return;
    // Cleared before the dispatch, so a close event raised while the reward is being handled
    // cannot pay twice. It is cleared without a manager too, so a later close does not pay for
    // this video.
    earnedReward = false;
    if (AdRewardManager* rm = AdRewardManager::RM.get()) rm->RewardMananger(true);
    else sky::Log::warning("A rewarded video paid out but no AdRewardManager is registered");
}

}  // namespace stunts
