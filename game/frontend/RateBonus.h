#pragma once
// On the rate popup: the plain rate button for the first three showings, then the one
// that pays the rating bonus.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class RateBonus : public sky::Component {
    SKY_TYPE(RateBonus, sky::Component)
public:
    static constexpr int kSpecialFrom = 3;  // "EnableCount" from which the bonus button shows

    sky::Ref<sky::GameObject> rateBtn_;
    sky::Ref<sky::GameObject> rateBtnSpecial_;

    void onEnable() override;
};

}  // namespace stunts
