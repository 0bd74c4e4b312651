/*
 * Turns a mode name into an index, shows the level panel at that index, then hides its own object
 * and stores the name. The last two steps run whatever the lookup gave.
 */
#include "game/frontend/GameModes.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(GameModes) {
    t.field("levelSelection", &GameModes::levelSelection);
    t.method("SelectMode", &GameModes::SelectMode);
}

int GameModes::modeIndex(const std::string& modename) {
    static const char* const kModes[] = {"Classic", "Ramp", "Survival", "Gravity"};
    for (int i = 0; i < 4; ++i)
        if (modename == kModes[i]) return i;
    return -1;
}

void GameModes::SelectMode(const std::string& modename) {
    int i = modeIndex(modename);
    // "Gravity" gives 3 and so needs four entries in the list; with three, the warning below is
    // logged. An unknown name gives -1, which opens no panel and logs nothing.
    if (i >= 0 && i < (int)levelSelection.size()) {
        if (sky::GameObject* panel = levelSelection[i].get()) panel->setActive(true);
    } else if (i >= 0) {
        sky::Log::warning(describe() + ": no level panel for " + modename);
    }
    gameObject().setActive(false);
    // Stored even when it matched no panel: the level numbering reads it as it is.
    Prefs::setString("ModeSelected", modename);
}

}  // namespace stunts
