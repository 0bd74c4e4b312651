#pragma once
// Remembers which reward the player asked for before a rewarded video is shown and,
// when the mediation controller reports that the video paid out, grants it through the
// screen that owns it (the level HUD or the main menu, registered as receivers). The slot
// keeps its value after a grant; only the refusal path clears it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/RewardType.h"

namespace stunts {

class AdRewardManager : public sky::Component {
    SKY_TYPE(AdRewardManager, sky::Component)

public:
    using RewardType = stunts::RewardType;

    static inline sky::Ref<AdRewardManager> RM;  // the first dispatcher to wake

    // The screens that grant rewards, set by each when it takes its static instance (the
    // HUD's CanvasManager_::instance, MainMenu::instance). The handles are the screens'
    // components, so a destroyed screen reads as not loaded.
    static inline sky::Ref<sky::Component> levelHudReceiver;
    static inline sky::Ref<sky::Component> menuReceiver;

    RewardType rewardType = RewardType::None;

    void awake() override;

    void RewardMananger(bool Rewardstate);
    void Rewared();
    void FaildReward();
};

}  // namespace stunts
