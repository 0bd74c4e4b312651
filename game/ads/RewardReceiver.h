#pragma once
// A screen that grants what a rewarded video paid for: the level HUD (revive, skip, double
// payout) and the main menu (coins, gems). Each registers with AdRewardManager when it
// wakes, so the ads folder reaches the screens without including them.
#include "game/ads/RewardType.h"

namespace stunts {

class RewardReceiver {
public:
    virtual void grantReward(RewardType reward) = 0;   // the video was watched to its end
    virtual void refuseReward(RewardType reward) = 0;  // it was not

protected:
    ~RewardReceiver() = default;
};

}  // namespace stunts
