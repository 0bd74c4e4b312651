#pragma once
// The rate-the-game popup: counts how often it was shown ("EnableCount"), opens this
// game's store page ("RateURL", from the cross-promotion module) and, from its special
// button, pays a one-time bonus to a player who saw it more than three times. Once
// rated it never shows again.
#include <string>

#include "engine/core/Component.h"

namespace stunts {

class RateUsManager : public sky::Component {
    SKY_TYPE(RateUsManager, sky::Component)
public:
    static constexpr int kBonusCash = 5000;
    static constexpr int kBonusAfterShows = 3;  // paid when shown more often than this

    std::string click = "click4";  // the buttons' sound resource

    void awake() override;
    void onEnable() override;

    void OnClickedYes();
    void OnClickedYesSpecial();
    void OnClickedLater();
    void OnClickedNever();

private:
    void markRated();
    void openStorePage();
};

}  // namespace stunts
