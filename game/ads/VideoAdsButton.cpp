/*
 * Keeps a watch-video control in step with the ads facade by polling. onEnable starts the
 * repeating call and onDisable cancels it, so a disabled component does not poll. Each HasVideoAds
 * call applies the facade's answer to the group or the button, as isGroup decides.
 */
#include "game/ads/VideoAdsButton.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ads/AdsManager.h"

namespace stunts {

SKY_REGISTER(VideoAdsButton) {
    t.field("adsButton", &VideoAdsButton::adsButton);
    t.field("adsGroup", &VideoAdsButton::adsGroup);
    t.field("isGroup", &VideoAdsButton::isGroup);
    // onEnable names the method by this same string, so a rename has to change both.
    t.method("HasVideoAds", &VideoAdsButton::HasVideoAds);
}

void VideoAdsButton::onEnable() { invokeRepeating("HasVideoAds", kPollPeriod, kPollPeriod); }

void VideoAdsButton::onDisable() { cancelInvoke(); }

void VideoAdsButton::HasVideoAds() {
    AdsManager* ads = AdsManager::instance.get();
    // With no facade the control keeps its present state, and a later poll can still update it.
    if (!ads) return;
    bool ready = ads->HasRewardedVideo();
    if (isGroup) {
        sky::CanvasGroup* group = adsGroup.get();
        if (!group) {
            if (!warned_) sky::Log::warning("VideoAdsButton: no canvas group is set on " + describe());
            // Never cleared again, so disabling and enabling the component does not repeat the
            // warning.
            warned_ = true;
            return;
        }
        group->alpha = ready ? 1.0f : 0.5f;
        group->interactable = ready;
    } else {
        sky::Button* button = adsButton.get();
        if (!button) {
            if (!warned_) sky::Log::warning("VideoAdsButton: no button is set on " + describe());
            warned_ = true;
            return;
        }
        button->interactable = ready;
    }
}

}  // namespace stunts
