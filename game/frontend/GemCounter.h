#pragma once
// The HUD's gem balance: shows the stored "Gems" and swells briefly when it changes, so a
// gift picked up at speed is noticed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Text;
}

namespace stunts {

class GemCounter : public sky::Component {
    SKY_TYPE(GemCounter, sky::Component)

public:
    sky::Ref<sky::Text> gemsText;
    float pulseSeconds = 0.5f;

    void onEnable() override;
    void update() override;

private:
    int shown_ = -1;
    float pulse_ = 0;
};

}  // namespace stunts
