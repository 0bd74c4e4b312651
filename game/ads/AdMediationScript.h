#pragma once
// The only component that talks to the ads SDK. It initialises the SDK, keeps one
// interstitial and one rewarded ad requested (a check every 5 s of unpaused time once
// the SDK is up), shows them on request, turns "reward earned" followed by "closed"
// into one reward dispatch, and passes the player's consent to the mediated networks
// once after the consent popup was accepted.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/ads/AdRequest.h"
#include "engine/sdk/ads/AdTypes.h"

namespace sky {
class BannerView;
class InterstitialAd;
class RewardedAd;
}  // namespace sky

namespace stunts {

class AdMediationScript : public sky::Component {
    SKY_TYPE(AdMediationScript, sky::Component)

public:
    static constexpr float kLoadCheckPeriod = 5.0f;

    std::shared_ptr<sky::BannerView> bannerView;
    std::shared_ptr<sky::InterstitialAd> interstitial;
    std::shared_ptr<sky::RewardedAd> rewardedAd;
    std::string android_Banner;
    std::string ios_Banner;
    std::string andriod_Interstitial;
    std::string ios_Interstitial;
    std::string andriod_Rewarded;
    std::string ios_Rewarded;
    bool isMediationInitialize = false;
    float delayValue = kLoadCheckPeriod;
    bool earnedReward = false;

    void awake() override;
    void start() override;
    void update() override;

    // Used by the facade.
    bool HasSRewardedVideo();
    void ShowRewardedVideo();
    void ShowInterstitial();

    bool InterstitialLoaded();
    void ShowInterstitialAd();
    void ShowFreeModeAd();
    void RequestBanner();
    void RestrictAge(bool value);
    void Show_More_Apps();
    void Consent(bool value);

    void LoadRewardedVideo_();
    void CreateAndLoadRewardedAd();
    void RequestInterstitial();
    sky::AdRequest CreateAdRequest();
    void ShowRewardedAd();

    // Banner events.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    // Interstitial events.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    // Rewarded events.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void CallBackRewardedVideo(const sky::Reward& reward);
    void HandleRewardedAdClosed();
};

}  // namespace stunts
