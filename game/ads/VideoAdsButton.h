#pragma once
// Put on every watch-video button: greys it out while no rewarded video is loaded,
// checking 0.5 s after it is enabled and every 0.5 s after that. It drives either the
// button's interactable flag or, with isGroup, a canvas group's alpha and interactable.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Button;
class CanvasGroup;
}  // namespace sky

namespace stunts {

class VideoAdsButton : public sky::Component {
    SKY_TYPE(VideoAdsButton, sky::Component)

public:
    static constexpr float kPollPeriod = 0.5f;

    sky::Ref<sky::Button> adsButton;
    sky::Ref<sky::CanvasGroup> adsGroup;
    bool isGroup = false;

    void onEnable() override;
    void onDisable() override;

    void HasVideoAds();

private:
    bool warned_ = false;  // a missing target is reported once, not every poll
};

}  // namespace stunts
