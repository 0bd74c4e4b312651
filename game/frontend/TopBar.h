#pragma once
// A screen's title bar: sets the title each time the screen shows.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Text;
}

namespace stunts {

class TopBar : public sky::Component {
    SKY_TYPE(TopBar, sky::Component)
public:
    sky::Ref<sky::Text> menuTitle;
    int menuOrder = 0;  // 1 main menu, 2 car selection, 3 mode selection, 4 level selection

    void onEnable() override;

    // The title of a menu order, or nullptr for any other value.
    static const char* titleFor(int menuOrder);
};

}  // namespace stunts
