/*
 * Plays a click, resets the time scale and hands over to the loading screen.
 */
#include "game/level/MenuButton.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/level/MenuLoader.h"
#include "game/vehicle/SoundAtCamera.h"

namespace stunts {

SKY_REGISTER(MenuButton) { t.method("GoToMenu", &MenuButton::GoToMenu); }

void MenuButton::GoToMenu() {
    playSoundAtCamera("click4");
    // Restored before the load so that the loading screen does not start on a stopped or slowed
    // clock.
    sky::Time::setTimeScale(1);
    loadThroughLoadingCanvas(kMainMenuBuildIndex);
}

}  // namespace stunts
