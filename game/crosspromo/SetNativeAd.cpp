/*
 * Fills one icon placement from the shared icon queue. Enabling hides the holder and starts a
 * coroutine that asks for an icon until it gets one, then shows it and ends. A tap reports the
 * shown game to the attribution service and starts the coroutine again, so the next icon can
 * replace this one.
 */
#include "game/crosspromo/SetNativeAd.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/sdk/Platform.h"
#include "engine/sdk/attribution/Attribution.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/InitAppAnalytics.h"
#include "game/crosspromo/GameId.h"
#include "game/crosspromo/JOV_Ads.h"
#include "game/crosspromo/JOV_Lib/JOV_Settings.h"

namespace stunts {

SKY_REGISTER(SetNativeAd) {
    t.field("jov_Ads", &SetNativeAd::jov_Ads);
    t.field("screenName", &SetNativeAd::screenName);
    t.field("adHolder", &SetNativeAd::adHolder);
    t.field("productIcon", &SetNativeAd::productIcon);
    t.field("productName", &SetNativeAd::productName);
    t.field("productLink", &SetNativeAd::productLink);
    t.method("OpenLink", &SetNativeAd::OpenLink);
    t.method("onOpenStoreLinkGenerated", &SetNativeAd::onOpenStoreLinkGenerated);
}

// The holder stays hidden until TryShowNext has something to put in it. Without a cross-promotion
// module no polling starts.
void SetNativeAd::onEnable() {
    if (AdsManager* ads = AdsManager::instance.get()) jov_Ads = dynamic_cast<JOV_Ads*>(ads->jOV_Ads.get());
    if (sky::GameObject* holder = adHolder.get()) holder->setActive(false);
    if (jov_Ads) polling_ = startCoroutine(IsAdAvailable());
}

void SetNativeAd::onDisable() {
    if (polling_) stopCoroutine(polling_);
}

std::string SetNativeAd::eventName() const {
    std::string name = productName ? productName->text : std::string();
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// Everything that can fail is tested before or by GetIconGameAd, because an ad it returns has left
// the queue and is not offered again. Returning false leaves the placement as it was, so the
// caller can simply try later.
bool SetNativeAd::TryShowNext() {
    JOV_Ads* ads = jov_Ads.get();
    JOV_Lib::JOV_Settings* settings = ads ? ads->JOV_Settings_instance.get() : nullptr;
    if (!settings) return false;
    std::optional<JOV_Lib::Ad_Details_Loaded> ad = settings->GetIconGameAd();
    if (!ad) return false;
    if (sky::Image* icon = productIcon.get())
        icon->setSprite(sky::Texture::fromImage(ad->texture, "icon " + ad->label.substr(0, kMaxNameLength)));
    // The name must be set before the analytics call below, since eventName reads it back from the
    // text component.
    if (sky::Text* name = productName.get()) name->setText(ad->label.substr(0, kMaxNameLength));
    // An overlong link is dropped whole, because a shortened one would point somewhere else. The
    // icon is still shown, with an empty link.
    productLink = ad->appURL.size() > kMaxLinkLength ? "" : ad->appURL;
    if (sky::GameObject* holder = adHolder.get()) holder->setActive(true);
    InitAppAnalytics::LogAppAnalyticsEvent("Native", eventName(), "Show");
    sky::Attribution::recordImpression(GameId::ID(productLink), "Native",
                                       {{"af_sub1", screenName}, {"custom_param", "val2"}});
    return true;
}

// Ends after one successful show, so an icon stays until a tap or the next enable asks for
// another.
sky::Routine SetNativeAd::IsAdAvailable() {
    while (gameObject().activeInHierarchy()) {
        if (TryShowNext()) co_return;
        co_await sky::WaitForEndOfFrame{};
    }
}

// The id is taken from productLink before polling restarts, because TryShowNext overwrites that
// field with the next game's link.
void SetNativeAd::OpenLink() {
    sky::Attribution::attributeAndOpenStore(GameId::ID(productLink), "Native",
                                            {{"af_sub1", screenName}, {"custom_para", "Native"}},
                                            [this](const std::string& link) { onOpenStoreLinkGenerated(link); });
    // The next queued icon, if any, takes the place at once.
    if (polling_) stopCoroutine(polling_);
    if (jov_Ads) polling_ = startCoroutine(IsAdAvailable());
    InitAppAnalytics::LogAppAnalyticsEvent("Native", eventName(), "Click");
}

void SetNativeAd::onOpenStoreLinkGenerated(const std::string& link) { sky::Platform::openUrl(link); }

}  // namespace stunts
