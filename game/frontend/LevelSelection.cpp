/*
 * Decides on its first frame whether a level button is open, by comparing the number in its object
 * name with the mode's offset plus its unlock counter. A press turns the same number into a build
 * index, stores it and starts the load. The stored mode must therefore be in place before start()
 * runs.
 */
#include "game/frontend/LevelSelection.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "game/frontend/LoadingScreen.h"
#include "game/state/Constant.h"
#include "game/state/ModeLookup.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(LevelSelection) {
    t.field("modeValue", &LevelSelection::modeValue);
    t.field("_Lock", &LevelSelection::_Lock);
    t.method("LevelChange", &LevelSelection::LevelChange);
    t.method("InitLevelSelction", &LevelSelection::InitLevelSelction);
}

// The whole name must parse: "12" is accepted, while "12a", " 12", an empty name and a number too
// large for int are refused. A refused name such as "12a" may still have written 12 to the output,
// so callers must go by the return value.
bool LevelSelection::levelNumber(int& number) const {
    const std::string& name = gameObject().name();
    auto r = std::from_chars(name.data(), name.data() + name.size(), number);
    return !name.empty() && r.ec == std::errc() && r.ptr == name.data() + name.size();
}

void LevelSelection::InitLevelSelction() {
    int limit = 0;  // not used here: only the offset numbers the buttons
    ModeLookup::applyStored(modeValue, limit);
}

void LevelSelection::start() {
    // Must come before the comparison below, which needs the offset of the stored mode in
    // modeValue.
    InitLevelSelction();
    std::string mode = Prefs::getString("ModeSelected", "");
    // Each mode has its own counter, keyed by its name. One never stored reads as 1, which opens
    // the mode's first level.
    int completed = Prefs::getInt(Constant::levelCompleted + mode, 1);
    auto* button = getComponent<sky::Button>();
    sky::GameObject* face = gameObject().child(0);
    sky::GameObject* lockIcon = gameObject().child(1);

    int number = 0;
    bool numbered = levelNumber(number);
    if (!numbered)
        sky::Log::error("Level button \"" + gameObject().path() + "\" is not named by a level number; it stays locked");
    // With an offset of 20 and a counter of 3, numbers up to 23 are open and 24 is locked. _Lock
    // opens the button even when its name is no number.
    bool open = _Lock || (numbered && number <= modeValue + completed);
    if (open) {
        if (lockIcon) lockIcon->setActive(false);
        if (button) button->interactable = true;
    } else {
        if (button) button->interactable = false;
        if (lockIcon) lockIcon->setActive(true);
        if (face) face->setActive(false);
    }
}

void LevelSelection::LevelChange() {
    int number = 0;
    if (!levelNumber(number)) {
        sky::Log::error("Level button \"" + gameObject().path() + "\" is not named by a level number");
        return;
    }
    // Stored before the load begins, so the choice is already saved when the level's scene starts.
    Prefs::setInt(Constant::levelSelected, ModeLookup::buildIndexOfLevel(number));
    int buildIndex = Prefs::getInt(Constant::levelSelected, 0);
    LoadingScreen::loadThroughCanvas(buildIndex);
}

}  // namespace stunts
