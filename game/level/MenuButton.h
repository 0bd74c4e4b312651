#pragma once
// A button that leaves the level for the main menu through the loading screen (the
// welcome end panel's button).
#include "engine/core/Component.h"

namespace stunts {

class MenuButton : public sky::Component {
    SKY_TYPE(MenuButton, sky::Component)

public:
    void GoToMenu();
};

}  // namespace stunts
