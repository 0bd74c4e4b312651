#pragma once
// The mode selection panel: a mode button opens that mode's level panel, closes this
// panel and stores the mode name as "ModeSelected".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class GameModes : public sky::Component {
    SKY_TYPE(GameModes, sky::Component)
public:
    // The level panels of "Classic", "Ramp", "Survival" and "Gravity", in this order.
    std::vector<sky::Ref<sky::GameObject>> levelSelection;

    void SelectMode(const std::string& modename);

    // 0..3 for the four mode names, -1 for anything else.
    static int modeIndex(const std::string& modename);
};

}  // namespace stunts
