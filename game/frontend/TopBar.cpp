/*
 * Turns a screen's order number into a fixed title and writes it to the title text on each enable.
 */
#include "game/frontend/TopBar.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

namespace stunts {

SKY_REGISTER(TopBar) {
    t.field("menuTitle", &TopBar::menuTitle);
    t.field("menuOrder", &TopBar::menuOrder);
}

const char* TopBar::titleFor(int order) {
    switch (order) {
        case 1: return "MAIN MENU";
        case 2: return "CAR SELECTION";
        case 3: return "MODE SELECTION";
        case 4: return "LEVEL SELECTION";
        default: return nullptr;
    }
}

void TopBar::onEnable() {
    const char* title = titleFor(menuOrder);
    // An order outside 1 to 4, such as the default 0, leaves the text as it was.
    if (sky::Text* t = menuTitle.get(); t && title) t->setText(title);
}

}  // namespace stunts
