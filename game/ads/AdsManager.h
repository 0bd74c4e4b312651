#pragma once
// The facade game code asks for ads: whether a rewarded video is ready, show one, show
// an interstitial. It lives on the ads object, which survives scene loads; the first
// facade to wake is the one registered in `instance`.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class AdMediationScript;

class AdsManager : public sky::Component {
    SKY_TYPE(AdsManager, sky::Component)

public:
    static inline sky::Ref<AdsManager> instance;

    sky::Ref<AdMediationScript> mediationScript;
    // The cross-promotion component of the ads object; read by the promotion placements.
    sky::Ref<sky::Component> jOV_Ads;

    void awake() override;

    bool HasRewardedVideo();
    void ShowRewardedVideo();
    void ShowInterstitial();
    bool HasMediatedRewardedVideo();
    void ShowMediatedRewardedVideo();

private:
    AdMediationScript* mediation(const char* call);
};

}  // namespace stunts
